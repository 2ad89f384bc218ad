// The one synchronous event bus of the program's private notifications: the appointment store
// announces written, removed and renamed entries (and, from other modules, packed files and
// changed grid settings) to every window model, in the order the models subscribed. A handler
// may open other files, subscribe or unsubscribe while an event is being delivered.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/file_path.h"

namespace q4 {

class AppointmentFile;
struct ListEntry;

enum class StoreMessage : int {
  entryWritten = 0x407,  // the entry as saved
  entryRemoved = 0x408,  // the entry as it was stored before it was removed or rewritten
  filePacked = 0x409,
  fileRenamed = 0x40A,   // oldName and newName
  gridChanged = 0x40B,
};

struct StoreEvent {
  StoreMessage message;
  AppointmentFile* file = nullptr;
  const ListEntry* entry = nullptr;
  FilePath oldName;
  FilePath newName;
};

class EventBus {
 public:
  using Handler = std::function<void(const StoreEvent&)>;
  using Token = long;

  Token subscribe(Handler handler);
  void unsubscribe(Token token);
  // Calls every handler subscribed at the moment of the call and still subscribed when its
  // turn comes, in subscription order.
  void send(const StoreEvent& event);
  std::size_t size() const { return handlers_.size(); }

 private:
  std::map<Token, Handler> handlers_;  // tokens grow, so map order is subscription order
  Token next_ = 1;
};

}  // namespace q4
