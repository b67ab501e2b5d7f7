-- Single-player levels. Scenes by stretch of the map: 1-12 Scene1 (forest range), 13-24 Scene5
-- (lake), 25-36 Scene3 (capitol), 37-48 Scene18 (snow field), 49-60 Scene64 (high forest).
-- Medal scores rise from level to level; bronze wins the level. Wind starts at level 6.
-- Level 32 is the balloon-cluster level: hits never use a target up there, so it ends by bullets.
-- Every scene has at least three spawn points (LevelReward 0..2).
INSERT INTO "LocalLevelInfo"
  ("levelIndex", "TargetScore", "totalBulletNum", "targetDistance", "sceneName", "targetRunPrefabName", "WindPower", "LevelReward")
VALUES
  ( 1, '[18,24,30]',  5, '[30]', 'Scene1', 'stand01_circle', '0,0', '0'),
  ( 2, '[19,26,32]',  5, '[40]', 'Scene1', 'stand01_circle', '0,0', '0'),
  ( 3, '[20,26,33]',  6, '[40]', 'Scene1', 'stand01_figure', '0,0', '0'),
  ( 4, '[21,28,35]',  9, '[30]', 'Scene1', 'balloon01', '0,0', '0'),
  ( 5, '[23,30,37]',  6, '[50]', 'Scene1', 'stand01_circle', '0,0', '1'),
  ( 6, '[23,31,38]',  6, '[40]', 'Scene1', 'move01_circle', '0.2,0.5', '0'),
  ( 7, '[24,32,40]',  6, '[30,40,50]', 'Scene1', 'stand02_circle', '0.2,0.5', '0'),
  ( 8, '[26,34,42]',  7, '[50]', 'Scene1', 'stand01_figure', '0.2,0.6', '1'),
  ( 9, '[27,36,44]', 12, '[40]', 'Scene1', 'bottle01', '0.3,0.6', '0'),
  (10, '[28,37,45]',  7, '[40]', 'Scene1', 'move01_figure', '0.3,0.6', '2'),
  (11, '[29,38,47]',  7, '[60]', 'Scene1', 'stand01_circle', '0.3,0.7', '0'),
  (12, '[30,40,49]', 13, '[50]', 'Scene1', 'bottle01', '0.3,0.7', '1'),
  (13, '[31,41,50]',  8, '[50]', 'Scene5', 'stand01_circle', '0.4,0.8', '0'),
  (14, '[33,43,52]',  8, '[50]', 'Scene5', 'move01_circle', '0.4,0.8', '1'),
  (15, '[34,44,54]',  9, '[50]', 'Scene5', 'fruit01', '0.4,0.8', '0'),
  (16, '[35,46,56]',  8, '[60]', 'Scene5', 'stand01_figure', '0.4,0.9', '0'),
  (17, '[36,47,57]',  9, '[40,50,60]', 'Scene5', 'stand02_circle', '0.5,0.9', '2'),
  (18, '[37,49,59]',  9, '[50]', 'Scene5', 'hostage01', '0.5,0.9', '0'),
  (19, '[39,50,61]',  9, '[60]', 'Scene5', 'move01_figure', '0.5,1.0', '1'),
  (20, '[40,51,62]', 10, '[60]', 'Scene5', 'fruit01', '0.5,1.0', '2'),
  (21, '[41,53,64]',  9, '[70]', 'Scene5', 'stand01_circle', '0.6,1.1', '0'),
  (22, '[42,55,66]', 11, '[50]', 'Scene5', 'barrel01', '0.6,1.1', '0'),
  (23, '[43,56,67]', 10, '[60]', 'Scene5', 'move01_circle', '0.6,1.1', '2'),
  (24, '[45,57,69]', 10, '[70]', 'Scene5', 'stand01_figure', '0.6,1.2', '1'),
  (25, '[46,59,71]',  7, '[60]', 'Scene3', 'saucer01', '0.7,1.2', '0'),
  (26, '[47,60,72]', 10, '[70]', 'Scene3', 'stand01_circle', '0.7,1.2', '1'),
  (27, '[48,62,74]', 11, '[60]', 'Scene3', 'hostage01', '0.7,1.3', '2'),
  (28, '[50,64,76]', 11, '[70]', 'Scene3', 'move01_figure', '0.7,1.3', '0'),
  (29, '[51,65,78]', 11, '[50,60,70]', 'Scene3', 'stand02_circle', '0.8,1.4', '1'),
  (30, '[52,66,79]',  8, '[60]', 'Scene3', 'animal01', '0.8,1.4', '0'),
  (31, '[54,68,81]', 11, '[70]', 'Scene3', 'move01_circle', '0.8,1.4', '0'),
  (32, '[55,70,83]', 12, '[60]', 'Scene3', 'balloon02', '0.8,1.5', '1'),
  (33, '[56,71,84]', 12, '[80]', 'Scene3', 'stand01_figure', '0.9,1.5', '2'),
  (34, '[57,73,86]', 13, '[70]', 'Scene3', 'barrel01', '0.9,1.5', '0'),
  (35, '[59,74,88]', 12, '[70]', 'Scene3', 'hostage01', '0.9,1.6', '1'),
  (36, '[60,76,90]', 12, '[80]', 'Scene3', 'stand01_circle', '0.9,1.6', '0'),
  (37, '[61,77,91]', 12, '[70]', 'Scene18', 'move01_figure', '0.9,1.6', '0'),
  (38, '[63,79,93]',  9, '[70]', 'Scene18', 'saucer01', '1.0,1.7', '1'),
  (39, '[64,81,95]', 13, '[60,70,80]', 'Scene18', 'stand02_circle', '1.0,1.7', '0'),
  (40, '[65,82,96]', 13, '[80]', 'Scene18', 'stand01_figure', '1.0,1.8', '2'),
  (41, '[67,84,98]',  9, '[80]', 'Scene18', 'animal01', '1.0,1.8', '0'),
  (42, '[68,86,100]', 13, '[80]', 'Scene18', 'move01_circle', '1.1,1.8', '1'),
  (43, '[69,87,101]', 13, '[80]', 'Scene18', 'hostage01', '1.1,1.9', '0'),
  (44, '[71,88,103]',  9, '[80]', 'Scene18', 'saucer01', '1.1,1.9', '2'),
  (45, '[72,90,105]', 14, '[90]', 'Scene18', 'stand01_circle', '1.1,1.9', '0'),
  (46, '[73,91,106]', 14, '[80]', 'Scene18', 'move01_figure', '1.2,2.0', '1'),
  (47, '[75,93,108]', 14, '[70,80,90]', 'Scene18', 'stand02_circle', '1.2,2.0', '2'),
  (48, '[77,95,110]', 14, '[90]', 'Scene18', 'stand01_figure', '1.2,2.1', '0'),
  (49, '[78,97,112]', 14, '[90]', 'Scene64', 'stand01_circle', '1.2,2.1', '0'),
  (50, '[79,98,113]', 14, '[90]', 'Scene64', 'move01_figure', '1.3,2.1', '1'),
  (51, '[81,100,115]', 15, '[90]', 'Scene64', 'hostage01', '1.3,2.2', '2'),
  (52, '[82,102,117]', 15, '[90]', 'Scene64', 'move01_circle', '1.3,2.2', '0'),
  (53, '[83,103,118]', 15, '[80,90,100]', 'Scene64', 'stand02_circle', '1.3,2.2', '1'),
  (54, '[85,105,120]', 15, '[100]', 'Scene64', 'stand01_figure', '1.4,2.3', '0'),
  (55, '[87,107,122]', 15, '[100]', 'Scene64', 'move01_figure', '1.4,2.3', '2'),
  (56, '[88,108,124]', 15, '[100]', 'Scene64', 'stand01_circle', '1.4,2.4', '1'),
  (57, '[89,109,125]', 15, '[100]', 'Scene64', 'hostage01', '1.4,2.4', '0'),
  (58, '[91,111,127]', 16, '[100]', 'Scene64', 'move01_circle', '1.5,2.4', '2'),
  (59, '[93,113,129]', 16, '[80,90,100]', 'Scene64', 'stand02_circle', '1.5,2.5', '0'),
  (60, '[94,114,130]', 16, '[100]', 'Scene64', 'move01_figure', '1.5,2.5', '1');

-- Classic-match cards in carousel order, one per entry cost (each cost has its opponent pool
-- "Match_Bet_<tickets>"). Every target holds a human silhouette, created last; "Match5" puts
-- both rigs on spawn point 2. AIRoundNumProbability weighs the computer's ring value by position:
-- 1-5 the rim of the head, 6-10 the heart rings, 11 the centre of the head. Dearer cards field
-- steadier opponents. WindPower of at least 0.6 keeps the drawn wind from going negative.
INSERT INTO "ClassiMcatch"
  ("senceName", "targetDistance", "targetName", "WindPower", "tickets", "AIcount", "AIRoundNumProbability")
VALUES
  ('Scene1',  '[50]', 'stand01_figure', 0.6,   500, 260, '0,2,2,2,2,10,18,22,20,14,8'),
  ('Scene5',  '[60]', 'move01_figure',  1.0,  1000, 180, '0,1,1,2,2,8,14,22,22,18,10'),
  ('Scene3',  '[70]', 'stand01_figure', 1.2,  2500, 120, '0,1,1,1,2,6,12,20,24,21,12'),
  ('Scene18', '[80]', 'move01_figure',  1.6,  5000,  80, '0,1,1,1,1,4,10,18,25,24,15'),
  ('Scene64', '[90]', 'Match5',         2.0, 10000,  40, '0,0,1,1,1,3,8,16,26,26,18');
