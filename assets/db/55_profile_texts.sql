-- Texts of the avatar window, the name confirm window and the social-login invitation.
INSERT INTO "StrTranslate" ("ID", "English", "Chinese", "Arabic")
VALUES
  (200, 'Choose your avatar', '选择你的头像', 'اختر صورتك الرمزية'),
  (201, 'Your name', '你的名字', 'اسمك'),
  (202, 'A name needs at least 5 characters.', '名字至少需要5个字符。', 'يجب أن يتكون الاسم من 5 أحرف على الأقل.'),
  (203, 'Save', '保存', 'حفظ'),
  (204, 'Cancel', '取消', 'إلغاء'),
  (205, 'Change your name?', '要修改名字吗？', 'هل تريد تغيير اسمك؟'),
  (206, 'Link your social account and keep your name and picture on every device. First link: 5 no-wind props, 30,000 coins and 5 extra-bullet props!', '绑定社交账号，在所有设备上保留你的名字和头像。首次绑定奖励：5个无风道具、30,000金币和5个加弹道具！', 'اربط حسابك الاجتماعي واحتفظ باسمك وصورتك على كل جهاز. عند الربط الأول: 5 أدوات بلا رياح و30,000 عملة و5 أدوات رصاص إضافي!'),
  (207, 'Play as guest', '以游客身份继续', 'العب كضيف'),
  (208, 'Link account', '绑定账号', 'ربط الحساب');
