// Makers of every picture of the game, grouped by family; each returns a canvas at art resolution.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.hpp"

namespace ag {

// Full-screen pictures are 200 x 120: the game enlarges every art pixel to 4 x 4 on its 800 x 480 window.
constexpr int kScreenW = 200;
constexpr int kScreenH = 120;

// scenes.cpp: the story's dialogue backgrounds, each with its own dark panel for face and text.
Canvas makeVillageDusk();       // introduction
Canvas makeChildrensYard();     // the children talk about the game
Canvas makeRegistrationDesk();  // tournament registration
Canvas makeQuietEnding();       // closing scene
Canvas makeDuelVenue(int n);    // n = 1..7

// faces.cpp
enum class Face { Duziz, LittleBoy, LittleBoy2, Registrar, Sake, Gaku, Osoka, Nodo, Ordok, Kyoske, Oburu };
Canvas makeFace(Face f);

// cards.cpp
Canvas makeCardSheet();
Canvas makeCardShade();
Canvas makeDoubleMark();

// board.cpp
enum class Bar { Player, Enemy, Special };
Canvas makeDuelBoard();
Canvas makeBar(Bar bar, bool full);

// frames.cpp: result boxes, logos, credits titles.
Canvas makeResultBox(bool victory);
Canvas makeOrganiserLogo();
Canvas makeMakerLogo(int frame);  // frame 1 or 2
Canvas makeCreditsTitle(int i);   // i = 1..6
Canvas makeCreditsLogo();

struct Picture {
  std::string path;
  std::function<Canvas()> make;
};

// Every picture the game loads, under the path it asks for.
std::vector<Picture> allPictures();

}  // namespace ag
