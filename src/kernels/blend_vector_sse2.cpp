// The SSE2 vector normal-mode rows; SSE2 is the x86-64 baseline.
#include "kernels/blend_vector.h"

#if defined(__SSE2__)
#include "kernels/blend_ops_sse2.h"
#include "kernels/blend_pair_rows.h"

namespace sf {

// Instantiates the shared row templates with the SSE2 operations and hands out the resulting
// tables; builds without SSE2 get empty ones from the same four functions.
NormalVectorRows Sse2NormalRows() { return MakeNormalRows<Sse2Ops>(); }

EffectVectorRows Sse2EffectRows() { return MakeEffectRows<Sse2Ops>(); }

const BlendVectorRowSet* Sse2BlendRows() {
  // Static storage keeps the returned pointer valid after the call.
  static constexpr BlendVectorRowSet kRows = MakeBlendRowSet<Sse2Ops>();
  return &kRows;
}

PairBlendRows Sse2PairRows() { return MakePairRows<Sse2Ops>(); }

}  // namespace sf

#else

namespace sf {
NormalVectorRows Sse2NormalRows() { return {}; }
EffectVectorRows Sse2EffectRows() { return {}; }

// Null here, so a caller must test the pointer before reading a row from it.
const BlendVectorRowSet* Sse2BlendRows() { return nullptr; }
PairBlendRows Sse2PairRows() { return {nullptr, nullptr}; }
}  // namespace sf

#endif
