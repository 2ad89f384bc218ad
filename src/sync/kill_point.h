// The points of a sync run at which the test of interrupted runs kills the process: after each
// request, after each write to the sync state, and after each appointment the file gets (also
// those whose identity is not saved yet) or loses. With the environment variable
// Q4_ABGLEICH_ABBRUCH_NACH=n the process dies by SIGKILL at the n-th point (nothing is flushed
// or closed); without it the points cost nothing.
#pragma once

namespace q4 {

void passSyncPoint();

}  // namespace q4
