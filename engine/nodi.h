// One explicit step of the wall nodes: every node from the temperatures of the step start.
#pragma once

namespace quintaro {

// Energies of one step per square metre: entering the outdoor face, leaving the room face,
// stored in the wall (J/m2).
struct FlussiNodi {
  double ent = 0, usc = 0, acc = 0;
};

// Nodes 1..n of `t` into `tn` (the two must not overlap), with `te` outside node 1 and `ta`
// beyond node n. a_sx and a_dx are csx and cdx already multiplied by dt, which is the
// product the formula takes first, so the results are the same to the bit. The first and
// last node are taken out of the loop so that the loop itself has no branch.
inline FlussiNodi passo_nodi(const double* t, double* tn, int n, double te, double ta,
                             const double* a_sx, const double* a_dx, const double* mcs) {
  FlussiNodi f;
  if (n <= 0) return f;
  double acc = 0;
  if (n == 1) {
    const double T = t[1];
    const double q_in = a_sx[1] * (te - T);
    const double q_out = a_dx[1] * (T - ta);
    const double dq = q_in - q_out;
    tn[1] = T + dq / mcs[1];
    acc += dq;
    f.ent = q_in;
    f.usc = q_out;
    f.acc = acc;
    return f;
  }
  {
    const double T = t[1];
    const double q_in = a_sx[1] * (te - T);
    const double dq = q_in - a_dx[1] * (T - t[2]);
    tn[1] = T + dq / mcs[1];
    acc += dq;
    f.ent = q_in;
  }
  for (int i = 2; i < n; ++i) {
    const double T = t[i];
    const double dq = a_sx[i] * (t[i - 1] - T) - a_dx[i] * (T - t[i + 1]);
    tn[i] = T + dq / mcs[i];
    acc += dq;
  }
  {
    const double T = t[n];
    const double q_out = a_dx[n] * (T - ta);
    const double dq = a_sx[n] * (t[n - 1] - T) - q_out;
    tn[n] = T + dq / mcs[n];
    acc += dq;
    f.usc = q_out;
  }
  f.acc = acc;
  return f;
}

}  // namespace quintaro
