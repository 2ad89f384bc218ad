// Qt's own texts (file dialogs, standard buttons, context menus) in German, whatever the
// system's language: the program speaks German throughout. Header only, so that every Qt
// program of the package can use it without the widgets library of the main program.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace q4 {

// Loads the translations of the Qt installation into `app`; false when they are not installed
// (the texts then stay English). Also makes German the default locale, so that what Qt words by
// it (the kinds of files in the file dialogs, numbers in its widgets) is German too.
inline bool loadGermanQtTranslations(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace q4
