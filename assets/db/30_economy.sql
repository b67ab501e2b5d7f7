-- Shop offers. The shop shows the first six coin packs and the first six diamond packs; they are
-- store purchases with their own product ids (registered with "luck_draw", "special_gift_box" and
-- "no_ads"). The first no-wind and the first add-bullet offer are also the in-round prop buttons,
-- which charge the price in diamonds and give SoldNum props, so they are priced in diamonds and
-- carry no bonus.
INSERT INTO "ShopData"
  ("id", "Cost type", "Cost price", "SoldNum", "AwardNum", "BeSoldType", "SpriteName", "ProuductId")
VALUES
  ( 1, 3,  0.99,   20000,  0, 1, 'Coin1',    'coin_pack_1'),
  ( 2, 3,  4.99,  110000, 10, 1, 'Coin2',    'coin_pack_2'),
  ( 3, 3,  9.99,  240000, 20, 1, 'Coin3',    'coin_pack_3'),
  ( 4, 3, 19.99,  500000, 25, 1, 'Coin4',    'coin_pack_4'),
  ( 5, 3, 49.99, 1300000, 30, 1, 'Coin5',    'coin_pack_5'),
  ( 6, 3, 99.99, 2800000, 40, 1, 'Coin6',    'coin_pack_6'),
  ( 7, 3,  0.99,      60,  0, 2, 'Diamond1', 'diamond_pack_1'),
  ( 8, 3,  4.99,     330, 10, 2, 'Diamond2', 'diamond_pack_2'),
  ( 9, 3,  9.99,     700, 20, 2, 'Diamond3', 'diamond_pack_3'),
  (10, 3, 19.99,    1500, 25, 2, 'Diamond4', 'diamond_pack_4'),
  (11, 3, 49.99,    4000, 30, 2, 'Diamond5', 'diamond_pack_5'),
  (12, 3, 99.99,    8500, 40, 2, 'Diamond6', 'diamond_pack_6'),
  (13, 2, 20,          3,  0, 3, 'Prop_NoWind',    ''),
  (14, 2, 30,          3,  0, 4, 'Prop_AddBullet', '');

-- Lucky-draw wheels, eight slots each (row i of a wheel is slot i). The weight of a slot is
-- trunc(probability * 10); every probability here is exact in binary, so single and double
-- precision give the same weight. The last slot of a wheel wins one value less than its weight.
-- Wheel 1 is the free daily wheel, wheel 2 the paid "luck_draw" wheel with bigger prizes.
INSERT INTO "LuckDrawInfo" ("quantity", "probability", "prize", "sort")
VALUES
  (   500, 2.5,  1, 1),
  (     1, 1.5,  3, 1),
  (  1000, 2.0,  1, 1),
  (     5, 1.0,  2, 1),
  (  2000, 1.0,  1, 1),
  (     1, 1.5,  4, 1),
  (  5000, 0.5,  1, 1),
  (    20, 0.25, 2, 1),
  ( 20000, 2.5,  1, 2),
  (     5, 1.5,  3, 2),
  (    50, 2.0,  2, 2),
  ( 50000, 1.5,  1, 2),
  (     5, 1.5,  4, 2),
  (   100, 0.5,  2, 2),
  (100000, 0.5,  1, 2),
  (   300, 0.25, 2, 2);
