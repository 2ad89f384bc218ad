// The program's icon, drawn for it, in every size a desktop asks for; every window of JQW and
// buzo carries it through the application.
#pragma once

#include <QIcon>

namespace q4 {

QIcon programIcon();

// Gives the running application the icon and tells the desktop which entry it belongs to.
void setProgramIcon();

}  // namespace q4
