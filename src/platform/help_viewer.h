// The help viewer as the program's models see it: a window beside the program that shows the
// topics of one help set (by help context number, by keyword, the index, or the help on using
// help) and is told to quit when the program no longer needs it. The Qt implementation is a
// help window over the HTML topics shipped beside the programs (src/qt/help_window.h); the
// tests record the calls.
#pragma once

#include <cstdint>
#include <string>

namespace q4 {

class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // The topic of a help context; a context without a topic shows a page that says so.
  virtual void showContext(std::int32_t context) = 0;
  // The first topic whose keywords hold `keyword` (Windows-1252); the index when none does.
  virtual void showKeyword(const std::string& keyword) = 0;
  virtual void showIndex() = 0;
  virtual void showHelpOnHelp() = 0;
  // The program ends: the viewer closes and forgets what it showed.
  virtual void quit() = 0;
};

}  // namespace q4
