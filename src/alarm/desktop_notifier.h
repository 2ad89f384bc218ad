// The desktop's notification service (freedesktop notifications over the session bus): buzo
// announces each alarm there beside its own window. Without a session bus or a service the
// call goes nowhere and the window is the only announcement.
#pragma once

#include <QDBusConnection>
#include <QString>

namespace q4 {

inline constexpr char kNotificationService[] = "org.freedesktop.Notifications";
inline constexpr char kNotificationPath[] = "/org/freedesktop/Notifications";

class DesktopNotifier {
 public:
  explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(std::move(bus)) {}

  // Sends the notification without waiting for the service; false when there is no bus to
  // send it on.
  bool announce(const QString& summary, const QString& body);

 private:
  QDBusConnection bus_;
};

}  // namespace q4
