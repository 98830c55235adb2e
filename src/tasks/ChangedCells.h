// The cells of one row of the task list whose shown values changed, as a refresh found them.
#pragma once

#include <cstdint>
#include <vector>

namespace fv {

struct ChangedCells {
    int row = 0;
    uint32_t columns = 0;  // bit c for column c
    bool operator==(const ChangedCells&) const = default;
};
using CellChanges = std::vector<ChangedCells>;

}  // namespace fv
