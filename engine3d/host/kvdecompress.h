// The host inflater's own, beside its hooks (kvstdlib.h).
#pragma once

// Frees the inflater state kept from the last stream for the next one; the
// engine's owner calls it when it shuts the engine down.
void vlmDecompressReleaseKept();
