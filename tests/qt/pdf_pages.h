// Printed PDFs read back through poppler (pdftotext -bbox): the pages with their sizes and
// the boxes of their words, in points from the top left corner.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <vector>

namespace q4::testing {

constexpr double kPointsPerMm = 72.0 / 25.4;

struct Word {
  double xMin, yMin, xMax, yMax;
  QString text;
};
struct Page {
  double width = 0, height = 0;
  std::vector<Word> words;
};

// The pages of a PDF with their words; empty when poppler is not there.
inline std::vector<Page> readPages(const QString& pdf) {
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(tool.readAllStandardOutput());
  std::vector<Page> pages;
  static const QRegularExpression tag(
      QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                     "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
    if (!m.captured(1).isEmpty()) {
      pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
    } else if (!pages.empty()) {
      pages.back().words.push_back({m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                                    m.captured(6).toDouble(), m.captured(7)});
    }
  }
  return pages;
}

inline bool havePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

struct Box {
  double left = 1e9, top = 1e9, right = 0, bottom = 0;
};
inline Box wordsBox(const Page& page) {
  Box b;
  for (const Word& w : page.words) {
    b.left = std::min(b.left, w.xMin);
    b.top = std::min(b.top, w.yMin);
    b.right = std::max(b.right, w.xMax);
    b.bottom = std::max(b.bottom, w.yMax);
  }
  return b;
}

// Every word of every page inside the margins (millimetres: left, top, right, bottom).
inline void expectInsideMargins(const std::vector<Page>& pages, const double (&mm)[4]) {
  const double slack = 0.5;  // points: glyph boxes against the device's rounding
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Word& w : pages[p].words) {
      EXPECT_GE(w.xMin, mm[0] * kPointsPerMm - slack) << "page " << p << " " << w.text.toStdString();
      EXPECT_GE(w.yMin, mm[1] * kPointsPerMm - slack) << "page " << p << " " << w.text.toStdString();
      EXPECT_LE(w.xMax, pages[p].width - mm[2] * kPointsPerMm + slack) << "page " << p << " " << w.text.toStdString();
      EXPECT_LE(w.yMax, pages[p].height - mm[3] * kPointsPerMm + slack) << "page " << p << " " << w.text.toStdString();
    }
  }
}

}  // namespace q4::testing
