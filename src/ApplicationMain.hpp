// The program's entry: package strings, window and stage, working directory, then the game.
#pragma once

class ApplicationMain {
 public:
  // Runs the program until its window closes. An error that reaches here is shown in a message box
  // captioned "Error"; the program then ends normally.
  static void main();
};
