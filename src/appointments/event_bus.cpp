/*
 * Delivers events synchronously from a snapshot of tokens, looking each one up again just before
 * its call.
 */
#include "appointments/event_bus.h"

#include <vector>

namespace q4 {

EventBus::Token EventBus::subscribe(Handler handler) {
  Token t = next_++;
  handlers_.emplace(t, std::move(handler));
  return t;
}

void EventBus::unsubscribe(Token token) { handlers_.erase(token); }

void EventBus::send(const StoreEvent& event) {
  // A handler subscribed during delivery is missing from this list and first hears a later send.
  std::vector<Token> order;
  order.reserve(handlers_.size());
  for (const auto& [t, h] : handlers_) order.push_back(t);
  for (Token t : order) {
    auto it = handlers_.find(t);
    if (it == handlers_.end()) continue;
    Handler h = it->second;  // the handler may unsubscribe itself while running
    h(event);
  }
}

}  // namespace q4
