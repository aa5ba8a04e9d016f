// The edition flag `zarvik`: fixed by the build (STALLORA_ZARVIK), set once by start-up.
#pragma once

namespace stallora::game {

// True only in the special edition built for the Zarvik store.
bool zarvik();
void setZarvikEdition(bool isZarvik);

}  // namespace stallora::game
