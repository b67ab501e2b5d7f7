-- Weapons, bullets and scopes. Ids run 1, 2, 3, ... in row order (items are looked up by
-- position). Bonus amounts are read by position: a weapon's first amount and a bullet's first
-- amount add to the bullet speed (20 * (1 + sum / 100) units per second); a bullet's second amount
-- is its wind resistance (wind factor 0.011 - amount / 10000); a scope's first amount is its
-- zoom (field of view 60 - 0.6 * amount degrees). Only kinds 1 to 3 are listed, the ones the
-- inventory has names for.
-- Weapons 3, 5, 6, 4 and 7 are the level-map reward boxes (levels 3, 7, 12, 30 and 60); weapon 8
-- is the special gift box. Those are priced in diamonds or high enough that the box is the way to
-- get them early.

INSERT INTO "PakkageWeapon"
  ("id", "UnlockLevel", "ItemName", "CostAssetType", "Price", "probability", "AddAttribute", "AddAttributeNum", "PackageItemType")
VALUES
  ( 1,  1, 'Sparrow',       1,      0, 30, '[1]', '[5]',  1),
  ( 2,  5, 'Kestrel',       1,   5000, 25, '[1]', '[10]', 1),
  ( 3,  3, 'Falcon',        1,  12000, 20, '[1]', '[15]', 2),
  ( 4, 30, 'Harrier',       2,    300,  8, '[1]', '[35]', 4),
  ( 5,  7, 'Osprey',        1,  25000, 15, '[1]', '[20]', 3),
  ( 6, 12, 'Peregrine',     1,  40000, 12, '[1]', '[25]', 3),
  ( 7, 60, 'Gyrfalcon',     2,    800,  3, '[1]', '[50]', 6),
  ( 8,  1, 'Golden Eagle',  2,    600,  5, '[1]', '[45]', 5),
  ( 9, 20, 'Boar Hunter',   1,  60000, 10, '[1]', '[30]', 4),
  (10, 40, 'Nightjar',      2,    450,  6, '[1]', '[40]', 5);

INSERT INTO "PackageBullet"
  ("id", "UnlockLevel", "ItemName", "CostAssetType", "Price", "probability", "AddAttribute", "AddAttributeNum")
VALUES
  (1,  1, 'Standard Round', 1,     0, 30, '[1,2]', '[5,10]'),
  (2,  4, 'Match Round',    1,  3000, 25, '[1,2]', '[10,20]'),
  (3, 10, 'Hollow Point',   1,  8000, 20, '[1,2]', '[15,30]'),
  (4, 20, 'Boat Tail',      1, 20000, 12, '[1,2]', '[20,45]'),
  (5, 35, 'Tungsten Core',  2,   200,  8, '[1,2]', '[30,60]'),
  (6, 50, 'Storm Piercer',  2,   400,  4, '[1,2]', '[40,80]');

INSERT INTO "PackageSniperScope"
  ("id", "UnlockLevel", "ItemName", "CostAssetType", "Price", "probability", "AddAttribute", "AddAttributeNum")
VALUES
  (1,  1, 'Scout Scope 2x',    1,     0, 30, '[3]', '[10]'),
  (2,  3, 'Hunter Scope 4x',   1,  4000, 25, '[3]', '[20]'),
  (3,  7, 'Ranger Scope 6x',   1, 10000, 20, '[3]', '[30]'),
  (4, 20, 'Marksman Scope 8x', 1, 25000, 12, '[3]', '[40]'),
  (5, 40, 'Eagle Eye 10x',     2,   250,  8, '[3]', '[50]'),
  (6, 60, 'Hawk Eye 12x',      2,   500,  5, '[3]', '[60]');
