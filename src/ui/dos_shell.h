// FILE "DOS": the operator's shell, when the platform has one to offer.
#pragma once

namespace tavro {

struct Station;

void DosShell(Station& st);

}  // namespace tavro
