// The size check shown what it must name and what it must let be. Never built.

namespace sample {

// One entry of kRows: a number and a string that ends in an opening brace with no partner. The 80
// entries make a definition of 82 lines, well past the 60 a function may have, so a check that
// counted braces inside string literals, or took a braced initialiser for a body, would go astray
// here.
struct Row {
  int n;
  // Points at a string literal, which lasts as long as the program, so a Row owns nothing and can
  // stand in a constexpr table.
  const char* text;
};

// A table of data is no function, however long.
constexpr Row kRows[] = {
    {0, "row 0 {"},
    {1, "row 1 {"},
    {2, "row 2 {"},
    {3, "row 3 {"},
    {4, "row 4 {"},
    {5, "row 5 {"},
    {6, "row 6 {"},
    {7, "row 7 {"},
    {8, "row 8 {"},
    {9, "row 9 {"},
    {10, "row 10 {"},
    {11, "row 11 {"},
    {12, "row 12 {"},
    {13, "row 13 {"},
    {14, "row 14 {"},
    {15, "row 15 {"},
    {16, "row 16 {"},
    {17, "row 17 {"},
    {18, "row 18 {"},
    {19, "row 19 {"},
    {20, "row 20 {"},
    {21, "row 21 {"},
    {22, "row 22 {"},
    {23, "row 23 {"},
    {24, "row 24 {"},
    {25, "row 25 {"},
    {26, "row 26 {"},
    {27, "row 27 {"},
    {28, "row 28 {"},
    {29, "row 29 {"},
    {30, "row 30 {"},
    {31, "row 31 {"},
    {32, "row 32 {"},
    {33, "row 33 {"},
    {34, "row 34 {"},
    {35, "row 35 {"},
    {36, "row 36 {"},
    {37, "row 37 {"},
    {38, "row 38 {"},
    {39, "row 39 {"},
    {40, "row 40 {"},
    {41, "row 41 {"},
    {42, "row 42 {"},
    {43, "row 43 {"},
    {44, "row 44 {"},
    {45, "row 45 {"},
    {46, "row 46 {"},
    {47, "row 47 {"},
    {48, "row 48 {"},
    {49, "row 49 {"},
    {50, "row 50 {"},
    {51, "row 51 {"},
    {52, "row 52 {"},
    {53, "row 53 {"},
    {54, "row 54 {"},
    {55, "row 55 {"},
    {56, "row 56 {"},
    {57, "row 57 {"},
    {58, "row 58 {"},
    {59, "row 59 {"},
    {60, "row 60 {"},
    {61, "row 61 {"},
    {62, "row 62 {"},
    {63, "row 63 {"},
    {64, "row 64 {"},
    {65, "row 65 {"},
    {66, "row 66 {"},
    {67, "row 67 {"},
    {68, "row 68 {"},
    {69, "row 69 {"},
    {70, "row 70 {"},
    {71, "row 71 {"},
    {72, "row 72 {"},
    {73, "row 73 {"},
    {74, "row 74 {"},
    {75, "row 75 {"},
    {76, "row 76 {"},
    {77, "row 77 {"},
    {78, "row 78 {"},
    {79, "row 79 {"},
};

// 61 lines from brace to brace: named.
int tooLong() {
  // One declaration and 58 additions fill 59 lines; with the line that opens the function and the
  // one that closes it, that makes 61, one over the limit. Joining two of these lines would bring
  // it to 60, and the case would no longer be one to name.
  int total = 0;
  total += 0;
  total += 1;
  total += 2;
  total += 3;
  total += 4;
  total += 5;
  total += 6;
  total += 7;
  total += 8;
  total += 9;
  total += 10;
  total += 11;
  total += 12;
  total += 13;
  total += 14;
  total += 15;
  total += 16;
  total += 17;
  total += 18;
  total += 19;
  total += 20;
  total += 21;
  total += 22;
  total += 23;
  total += 24;
  total += 25;
  total += 26;
  total += 27;
  total += 28;
  total += 29;
  total += 30;
  total += 31;
  total += 32;
  total += 33;
  total += 34;
  total += 35;
  total += 36;
  total += 37;
  total += 38;
  total += 39;
  total += 40;
  total += 41;
  total += 42;
  total += 43;
  total += 44;
  total += 45;
  total += 46;
  total += 47;
  total += 48;
  total += 49;
  total += 50;
  total += 51;
  total += 52;
  total += 53;
  total += 54;
  total += 55;
  total += 56;
  total += 57;
}

// 60 lines: let be.
int longest() {
  // One addition fewer than in tooLong, the last being 56: 58 lines here and two for the braces
  // make 60. The two functions pin the limit from both sides, so a line added to this one would
  // turn it into a function to be named.
  int total = 0;
  total += 0;
  total += 1;
  total += 2;
  total += 3;
  total += 4;
  total += 5;
  total += 6;
  total += 7;
  total += 8;
  total += 9;
  total += 10;
  total += 11;
  total += 12;
  total += 13;
  total += 14;
  total += 15;
  total += 16;
  total += 17;
  total += 18;
  total += 19;
  total += 20;
  total += 21;
  total += 22;
  total += 23;
  total += 24;
  total += 25;
  total += 26;
  total += 27;
  total += 28;
  total += 29;
  total += 30;
  total += 31;
  total += 32;
  total += 33;
  total += 34;
  total += 35;
  total += 36;
  total += 37;
  total += 38;
  total += 39;
  total += 40;
  total += 41;
  total += 42;
  total += 43;
  total += 44;
  total += 45;
  total += 46;
  total += 47;
  total += 48;
  total += 49;
  total += 50;
  total += 51;
  total += 52;
  total += 53;
  total += 54;
  total += 55;
  total += 56;
}

// Puts the same boundary inside a class, where the method's braces sit one level deeper and its
// signature ends in const. The comment above the method holds unpaired closing braces, which must
// not count towards the depth.
class Holder {
 public:
  // A method, with braces in a string and a comment: "}}" // }
  int inClass() const {
    // The declaration, 57 additions and the return fill 59 lines, so the method measures 61 with
    // its braces.
    int total = 0;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 7;
    total += 8;
    total += 9;
    total += 10;
    total += 11;
    total += 12;
    total += 13;
    total += 14;
    total += 15;
    total += 16;
    total += 17;
    total += 18;
    total += 19;
    total += 20;
    total += 21;
    total += 22;
    total += 23;
    total += 24;
    total += 25;
    total += 26;
    total += 27;
    total += 28;
    total += 29;
    total += 30;
    total += 31;
    total += 32;
    total += 33;
    total += 34;
    total += 35;
    total += 36;
    total += 37;
    total += 38;
    total += 39;
    total += 40;
    total += 41;
    total += 42;
    total += 43;
    total += 44;
    total += 45;
    total += 46;
    total += 47;
    total += 48;
    total += 49;
    total += 50;
    total += 51;
    total += 52;
    total += 53;
    total += 54;
    total += 55;
    total += 56;
    // The sum of 0 to 56, which is 56 * 57 / 2 = 1596. Without this line the method would measure
    // 60 and fall within the limit.
    return total;
  }
};

}  // namespace sample
