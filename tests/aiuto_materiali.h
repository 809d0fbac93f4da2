// Two materials archives compared field by field, exactly (a reload must give the same bits).
#pragma once
#include <gtest/gtest.h>

#include "data/dati.h"

namespace quintaro::test {

inline void stessi_materiali(const Dati& a, const Dati& b) {
  ASSERT_EQ(a.n_materiali, b.n_materiali);
  for (int k = 1; k <= a.n_materiali; ++k) {
    const Tmateriale &x = a.materiali[k], &y = b.materiali[k];
    EXPECT_EQ(x.nome, y.nome) << "materiale " << k;
    EXPECT_EQ(x.lambda, y.lambda) << "materiale " << k;
    EXPECT_EQ(x.massa_vol, y.massa_vol) << "materiale " << k;
    EXPECT_EQ(x.calore_spec, y.calore_spec) << "materiale " << k;
  }
}

}  // namespace quintaro::test
