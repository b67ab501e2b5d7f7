#pragma once

/// The six emotes of a duel; an emote's picture is "Gaming/Face/" + its name.
enum class FaceShowType { Angry = 1, Embarrass = 2, LadyKiller = 3, Laugh = 4, Sad = 5, Smile = 6 };

/// The emote's name ("Angry" ... "Smile"); empty for another value.
inline const char* FaceShowName(FaceShowType face) {
  switch (face) {
    case FaceShowType::Angry: return "Angry";
    case FaceShowType::Embarrass: return "Embarrass";
    case FaceShowType::LadyKiller: return "LadyKiller";
    case FaceShowType::Laugh: return "Laugh";
    case FaceShowType::Sad: return "Sad";
    case FaceShowType::Smile: return "Smile";
  }
  return "";
}
