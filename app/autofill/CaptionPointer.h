#pragma once
// Where the caption dump's pointer file "Vexilon.tmp" lives.
//
// The program uses /etc: only an administrator can write there, so no other user can point
// one user's dump at a file of their choosing. Test builds link another folder.

#include <string>

// The folder that holds "Vexilon.tmp".
std::string CaptionPointerDirectory();
