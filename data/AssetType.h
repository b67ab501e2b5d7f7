#pragma once

/// The currency a price is paid in; Money is a store purchase.
enum class AssetType { Coin = 1, Diamond = 2, Money = 3 };
