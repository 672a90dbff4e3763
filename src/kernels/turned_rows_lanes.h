// The turned rows' set-up a register of rows at a time, written once for AVX2 and AVX-512 over
// each one's operations (Ops). Included only by the file of each instruction set, built without
// fused multiply-adds, whose single rounding would change the doubles; the anonymous namespace
// keeps each file's instances its own. Each lane takes the one-row form's operations in its order.
#pragma once

#include <cstdint>

#include "kernels/turned_rows.h"

namespace sf {
namespace {

// The x of an edge at height fy; an edge without height stands for its end point.
template <class Ops>
typename Ops::V SideX(typename Ops::V x0, typename Ops::V y0, typename Ops::V x1,
                      typename Ops::V y1, typename Ops::V fy) {
  const typename Ops::V x =
      Ops::Add(x0, Ops::Div(Ops::Mul(Ops::Sub(fy, y0), Ops::Sub(x1, x0)), Ops::Sub(y1, y0)));
  return Ops::IfEqual(y1, y0, x1, x);
}

// Held to +-2^30 as the scalar clamp holds it: the lower bound first, then the upper. The
// operands go in the order that gives std::max's and std::min's answer.
template <class Ops>
typename Ops::V Clamped(typename Ops::V x) {
  return Ops::Min(Ops::Set1(0x1p30), Ops::Max(Ops::Set1(-0x1p30), x));
}

template <class Ops>
void TurnedRowsInLanes(const TurnedRowFrame& f, const TurnedRowEdges& e, int32_t count,
                       TurnedRowSpans& out) {
  using V = typename Ops::V;
  const V px = Ops::Set1(f.px), py = Ops::Set1(f.py), cx = Ops::Set1(f.cx), cy = Ops::Set1(f.cy);
  const V zx = Ops::Set1(f.zx), zy = Ops::Set1(f.zy), one = Ops::Set1(1.0);
  const V sine = Ops::Set1(f.sinInv), cosine = Ops::Set1(f.cosInv), clipX1 = Ops::Set1(f.clipX1);
  // The registers of a group go one after another; their divisions overlap.
  for (int32_t at = 0; at < count; at += Ops::kLanes) {
    const auto load = [at](const double* lanes) { return Ops::Load(lanes + at); };
    const V fy = load(e.fy);
    const V xA = SideX<Ops>(load(e.ax0), load(e.ay0), load(e.ax1), load(e.ay1), fy);
    const V xB = SideX<Ops>(load(e.bx0), load(e.by0), load(e.bx1), load(e.by1), fy);
    const V xs = Ops::Whole(Ops::StoreTruncated(out.xs + at, Clamped<Ops>(Ops::Min(xB, xA))));
    const V xe =
        Ops::Whole(Ops::StoreTruncated(out.xe + at, Ops::Ceil(Clamped<Ops>(Ops::Max(xB, xA)))));
    const V dY = Ops::Sub(load(e.y), py);
    const V ySin = Ops::Mul(dY, sine), yCos = Ops::Mul(dY, cosine);
    const auto sourceU = [&](V dX) {
      return Ops::Add(cx, Ops::Div(Ops::Sub(Ops::Mul(dX, cosine), ySin), zx));
    };
    const auto sourceV = [&](V dX) {
      return Ops::Add(cy, Ops::Div(Ops::Add(Ops::Mul(dX, sine), yCos), zy));
    };
    const V dXs = Ops::Sub(xs, px), dXe = Ops::Sub(xe, px);
    const V u = sourceU(dXs), v = sourceV(dXs);
    const V m = Ops::Add(Ops::Sub(xe, xs), one);
    const V du = Ops::Div(Ops::Sub(sourceU(dXe), u), m);
    const V dv = Ops::Div(Ops::Sub(sourceV(dXe), v), m);
    // A row that starts left of the clip starts at the clip's edge instead.
    const V skip = Ops::Sub(clipX1, xs);
    Ops::Store(out.u + at, Ops::IfLess(xs, clipX1, Ops::Add(u, Ops::Mul(skip, du)), u));
    Ops::Store(out.v + at, Ops::IfLess(xs, clipX1, Ops::Add(v, Ops::Mul(skip, dv)), v));
    Ops::Store(out.du + at, du);
    Ops::Store(out.dv + at, dv);
  }
}

}  // namespace
}  // namespace sf
