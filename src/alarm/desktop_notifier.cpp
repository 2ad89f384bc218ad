#include "alarm/desktop_notifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace q4 {

bool DesktopNotifier::announce(const QString& summary, const QString& body) {
  if (!bus_.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kNotificationService),
                                                     QString::fromLatin1(kNotificationPath),
                                                     QString::fromLatin1(kNotificationService),
                                                     QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("category"), QStringLiteral("reminder"));
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar{2}));
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("q4"));
  // Application, no notification to replace, icon, the texts, no actions, the hints, and the
  // service's own display time.
  call << QStringLiteral("buzo") << 0u << QStringLiteral("q4") << summary << body << QStringList() << hints << -1;
  // A service that is started on demand answers late or never: the alarm does not wait.
  call.setAutoStartService(true);
  return bus_.send(call);
}

}  // namespace q4
