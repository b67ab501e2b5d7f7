#pragma once

/// Which goods the inventory lists: none chosen, the standard goods, or the owned ones.
enum class GoodsType { Null = 0, Standard = 1, Owned = 2 };
