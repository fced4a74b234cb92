#pragma once
// A sheet's printable rectangle, shared by both page kinds.

// Logical units; top is above bottom.
struct SeitenRechteck {
    int left = 0;
    int top = 21000;
    int right = 29700;
    int bottom = 0;
};
