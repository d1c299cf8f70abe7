#pragma once
// The setup toolkit library's calls, as far as the programs use them.
namespace kvstkit {

// Bit 0 set on the NT family, bit 1 on the 95 family (from the machine's platform kind).
long GetWinPlatform();
// Nonzero on the NT family with the new shell.
long fNTWithShell();

} // namespace kvstkit
