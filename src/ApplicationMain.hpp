// The program's entry: package strings, window and stage, working directory, then the game.
#pragma once

class ApplicationMain {
 public:
  // Runs the program until its window closes. An error that reaches here is shown in a message box
  // captioned "Error", and the program then ends normally; where no box can show, the error goes to
  // stderr and the program ends with status 1.
  static void main();
};
