-- Configuration database of the game, built into KeldraData.db at build time.
-- The game reads every table with "SELECT * FROM <table>;" and takes each column by name,
-- so the names below are exact, blanks and odd spellings included. Tables are STRICT and
-- NOT NULL so that a value of the wrong storage class fails the build instead of the game.
-- Lists inside text: items separated by "," with no spaces; a bracketed list is "[1,2,3]".

-- Single-player levels; one row per level, levelIndex 1..60.
CREATE TABLE "LocalLevelInfo" (
  "levelIndex"          INTEGER NOT NULL UNIQUE,
  "TargetScore"         TEXT    NOT NULL,  -- "[bronze,silver,gold]"
  "totalBulletNum"      INTEGER NOT NULL,
  "targetDistance"      TEXT    NOT NULL,  -- "[d]" or "[d1,d2,...]" for targets at several distances
  "sceneName"           TEXT    NOT NULL,
  "targetRunPrefabName" TEXT    NOT NULL,  -- under Gaming/Target/
  "WindPower"           TEXT    NOT NULL,  -- "lowest,highest", not bracketed; "0,0" for no wind
  "LevelReward"         TEXT    NOT NULL   -- index of the player's spawn point in the scene
) STRICT;

-- Weapons; "PackageItemType" is the id of the scope that comes with the weapon.
CREATE TABLE "PakkageWeapon" (
  "id"              INTEGER NOT NULL UNIQUE,
  "UnlockLevel"     INTEGER NOT NULL,
  "ItemName"        TEXT    NOT NULL,
  "CostAssetType"   INTEGER NOT NULL,  -- 1 coins, 2 diamonds
  "Price"           INTEGER NOT NULL,
  "probability"     INTEGER NOT NULL,  -- pick weight of random draws
  "AddAttribute"    TEXT    NOT NULL,  -- bonus kinds, "[1]" = Force (bullet speed)
  "AddAttributeNum" TEXT    NOT NULL,  -- bonus amounts in percent, same order
  "PackageItemType" INTEGER NOT NULL
) STRICT;

CREATE TABLE "PackageBullet" (
  "id"              INTEGER NOT NULL UNIQUE,
  "UnlockLevel"     INTEGER NOT NULL,
  "ItemName"        TEXT    NOT NULL,
  "CostAssetType"   INTEGER NOT NULL,
  "Price"           INTEGER NOT NULL,
  "probability"     INTEGER NOT NULL,
  "AddAttribute"    TEXT    NOT NULL,  -- "[1,2]" = Force (speed), WindResistance
  "AddAttributeNum" TEXT    NOT NULL
) STRICT;

CREATE TABLE "PackageSniperScope" (
  "id"              INTEGER NOT NULL UNIQUE,
  "UnlockLevel"     INTEGER NOT NULL,
  "ItemName"        TEXT    NOT NULL,
  "CostAssetType"   INTEGER NOT NULL,
  "Price"           INTEGER NOT NULL,
  "probability"     INTEGER NOT NULL,
  "AddAttribute"    TEXT    NOT NULL,  -- "[3]" = Enlarge (zoom)
  "AddAttributeNum" TEXT    NOT NULL
) STRICT;

-- Shop offers. "Cost type" 3 is a store purchase of "ProuductId".
CREATE TABLE "ShopData" (
  "id"          INTEGER NOT NULL UNIQUE,
  "Cost type"   INTEGER NOT NULL,  -- 1 coins, 2 diamonds, 3 money
  "Cost price"  REAL    NOT NULL,
  "SoldNum"     INTEGER NOT NULL,
  "AwardNum"    INTEGER NOT NULL,  -- bonus percent on repeat purchases
  "BeSoldType"  INTEGER NOT NULL,  -- 1 coins, 2 diamonds, 3 no-wind prop, 4 add-bullet prop
  "SpriteName"  TEXT    NOT NULL,  -- under Shop/ShopSoldItemSprite/
  "ProuductId"  TEXT    NOT NULL   -- '' for offers that are not store products
) STRICT;

CREATE TABLE "CompluterPlayer" (
  "name"        TEXT NOT NULL,
  "countryCode" TEXT NOT NULL
) STRICT;

-- Classic-match cards, one per entry cost, in carousel order.
CREATE TABLE "ClassiMcatch" (
  "senceName"             TEXT    NOT NULL,
  "targetDistance"        TEXT    NOT NULL,  -- "[d]"
  "targetName"            TEXT    NOT NULL,  -- under Gaming/Target/, holds a human silhouette
  "WindPower"             REAL    NOT NULL,  -- wind is drawn from [WindPower - 0.6, WindPower]
  "tickets"               INTEGER NOT NULL UNIQUE,  -- entry cost in coins; pool "Match_Bet_<tickets>"
  "AIcount"               INTEGER NOT NULL,  -- base of the shown number of players online
  "AIRoundNumProbability" TEXT    NOT NULL   -- weights of the computer's ring values 1, 2, 3, ...
) STRICT;

-- Lucky-draw slots: eight rows per wheel, row i fills slot i. Weight = trunc(probability * 10).
CREATE TABLE "LuckDrawInfo" (
  "quantity"    INTEGER NOT NULL,
  "probability" REAL    NOT NULL,
  "prize"       INTEGER NOT NULL,  -- 1 coins, 2 diamonds, 3 no-wind prop, 4 add-bullet prop
  "sort"        INTEGER NOT NULL   -- 1 daily wheel, 2 lower-spent wheel
) STRICT;

-- Loading tips. The English column really is named with a leading blank.
CREATE TABLE "Prompt" (
  "ID"       INTEGER NOT NULL UNIQUE,
  "Chinese"  TEXT    NOT NULL,
  " English" TEXT    NOT NULL
) STRICT;

CREATE TABLE "CountryCode" (
  "CountryCode"         TEXT    NOT NULL UNIQUE,  -- ISO 3166-1 alpha-2
  "Country"             TEXT    NOT NULL,
  "PhoneNumber"         INTEGER NOT NULL,  -- international calling code
  "Time"                REAL    NOT NULL,  -- standard time offset from UTC, in hours
  "Leaderboard display" INTEGER NOT NULL   -- 1 = the country has its own leaderboard
) STRICT;

-- Every text the game looks up by id.
CREATE TABLE "StrTranslate" (
  "ID"      INTEGER NOT NULL UNIQUE,
  "Chinese" TEXT    NOT NULL,
  "English" TEXT    NOT NULL,
  "Arabic"  TEXT    NOT NULL
) STRICT;
