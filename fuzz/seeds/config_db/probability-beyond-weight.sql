-- A lucky-draw probability no weight can hold (was an undefined conversion).
PRAGMA page_size = 512;
CREATE TABLE LocalLevelInfo (levelIndex INTEGER, TargetScore TEXT, totalBulletNum INTEGER, targetDistance TEXT,
  sceneName TEXT, targetRunPrefabName TEXT, WindPower TEXT, LevelReward TEXT);
INSERT INTO LocalLevelInfo VALUES (1, '[30,40,50]', 5, '[30,40]', 'Scene1', 'stand01_circle', '0.2,0.6', '2');
CREATE TABLE PakkageWeapon (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER,
  probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT, PackageItemType INTEGER);
INSERT INTO PakkageWeapon VALUES (1, 1, 'Rifle', 1, 0, 5, '[1,4]', '[10,20]', 1);
CREATE TABLE PackageBullet (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER,
  probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT);
INSERT INTO PackageBullet VALUES (1, 1, 'Lead', 1, 0, 5, '[1,2]', '[0,0]');
CREATE TABLE PackageSniperScope (id INTEGER, UnlockLevel INTEGER, ItemName TEXT, CostAssetType INTEGER, Price INTEGER,
  probability INTEGER, AddAttribute TEXT, AddAttributeNum TEXT);
INSERT INTO PackageSniperScope VALUES (1, 1, 'Scope', 1, 0, 5, '[3]', '[10]');
CREATE TABLE ShopData (id INTEGER, "Cost type" INTEGER, "Cost price" REAL, SoldNum INTEGER, AwardNum INTEGER,
  BeSoldType INTEGER, SpriteName TEXT, ProuductId TEXT);
INSERT INTO ShopData VALUES (1, 3, 0.99, 1000, 10, 1, 'Coin1', 'coin_pack_1');
CREATE TABLE CompluterPlayer (name TEXT, countryCode TEXT);
INSERT INTO CompluterPlayer VALUES ('Ana', 'BR');
CREATE TABLE ClassiMcatch (senceName TEXT, targetDistance TEXT, targetName TEXT, WindPower REAL, tickets INTEGER,
  AIcount INTEGER, AIRoundNumProbability TEXT);
INSERT INTO ClassiMcatch VALUES ('Scene1', '[70]', 'move01_figure', 0.9, 500, 30, '1,2,3');
CREATE TABLE LuckDrawInfo (quantity INTEGER, probability REAL, prize INTEGER, sort INTEGER);
INSERT INTO LuckDrawInfo VALUES (100, 0.35, 1, 1);
INSERT INTO LuckDrawInfo VALUES (2, 2.1e101, 2, 2);
CREATE TABLE Prompt (ID INTEGER, Chinese TEXT, " English" TEXT);
INSERT INTO Prompt VALUES (1, '提示', 'Tip');
CREATE TABLE CountryCode (CountryCode TEXT, Country TEXT, PhoneNumber INTEGER, Time REAL, "Leaderboard display" INTEGER);
INSERT INTO CountryCode VALUES ('BR', 'Brazil', 55, -3.0, 1);
CREATE TABLE StrTranslate (ID INTEGER, Chinese TEXT, English TEXT, Arabic TEXT);
INSERT INTO StrTranslate VALUES (3, '提示', 'Notice', 'تنبيه');
