#pragma once
// The organizer's globals as a new process finds them: no window, no data file, empty
// records. Every organizer fixture calls it before and after its test.
namespace kvtest {

void resetOrganizerGlobals();

} // namespace kvtest
