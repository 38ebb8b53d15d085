// The list of pictures under the paths by which the game's rooms load them.
#include "art.hpp"

namespace ag {

std::vector<Picture> allPictures() {
  // Nothing is drawn here. Each entry holds a maker that is called later, in list order: logos and
  // story backgrounds, venues, board and result boxes, credits, faces, then cards and bars.
  std::vector<Picture> p = {
      {"img/tamb_logo.png", makeOrganiserLogo},
      {"img/pendrix_logo_1.png", [] { return makeMakerLogo(1); }},
      {"img/pendrix_logo_2.png", [] { return makeMakerLogo(2); }},
      {"img/begin.png", makeVillageDusk},
      {"img/begin1.png", makeChildrensYard},
      {"img/registration.png", makeRegistrationDesk},
      {"img/final_act.png", makeQuietEnding},
  };
  for (int n = 1; n <= 7; ++n)
    p.push_back({"battles/battle_fon" + std::to_string(n) + ".png", [n] { return makeDuelVenue(n); }});
  p.push_back({"img/battle.png", makeDuelBoard});
  p.push_back({"img/win_box.png", [] { return makeResultBox(true); }});
  p.push_back({"img/win_but_not_so_win_box.png", [] { return makeResultBox(false); }});
  for (int i = 1; i <= 6; ++i)
    p.push_back({"img/titles/titles_" + std::to_string(i) + ".png", [i] { return makeCreditsTitle(i); }});
  p.push_back({"img/credits_logo.png", makeCreditsLogo});

  // Adding a speaker needs a row here, a Face value, and a case in makeFace.
  const std::pair<const char*, Face> faces[] = {
      {"faces/Duziz.png", Face::Duziz},
      {"faces/little_boy.png", Face::LittleBoy},
      {"faces/little_boy2.png", Face::LittleBoy2},
      {"faces/registrator.png", Face::Registrar},
      {"faces/enemies/1-sake.png", Face::Sake},
      {"faces/enemies/2-gaku.png", Face::Gaku},
      {"faces/enemies/3-osoka.png", Face::Osoka},
      {"faces/enemies/4-nodo.png", Face::Nodo},
      {"faces/enemies/5-ordok.png", Face::Ordok},
      {"faces/enemies/6-kyoske.png", Face::Kyoske},
      {"faces/enemies/7-oburu.png", Face::Oburu},
  };
  // The init-capture copies the face into the lambda, so the maker stays valid after this local
  // array is gone.
  for (auto& [path, face] : faces) p.push_back({path, [f = face] { return makeFace(f); }});

  p.push_back({"img/atack_tileset.png", makeCardSheet});
  p.push_back({"img/black_card.png", makeCardShade});
  p.push_back({"img/2x_card.png", makeDoubleMark});
  // Each bar comes as an empty and full pair with the same frame and size.
  p.push_back({"img/my_health_no.png", [] { return makeBar(Bar::Player, false); }});
  p.push_back({"img/my_health_full.png", [] { return makeBar(Bar::Player, true); }});
  p.push_back({"img/enemy_health_no.png", [] { return makeBar(Bar::Enemy, false); }});
  p.push_back({"img/enemy_health_full.png", [] { return makeBar(Bar::Enemy, true); }});
  p.push_back({"img/special_xp_no.png", [] { return makeBar(Bar::Special, false); }});
  p.push_back({"img/special_xp_full.png", [] { return makeBar(Bar::Special, true); }});
  return p;
}

}  // namespace ag
