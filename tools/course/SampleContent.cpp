/*
 * Builds two complete sample courses in memory, one on Python and one on block programming with a
 * robot, and returns each as a Subject by value. A chain of calls fills a SampleLesson with text,
 * code, art and quizzes, make() wraps it in a Class, the Class joins a Part and the Part joins the
 * Subject. The order of the appends is the order of the course. SampleArt draws from the same
 * programs and grid worlds that the lessons discuss, so text, picture and quiz answer have to
 * change together. The two builders share helpers but no mutable state.
 */
#include "SampleContent.h"

namespace SampleContent {

namespace {

using SampleArt::GridWorld;

// Splits at every newline and keeps empty pieces and leading spaces, because these are Python's
// blank lines and indentation. The greet program further down holds two newlines in a row and
// gives five entries, the third of them empty. A trailing newline would add an empty last entry,
// and an empty text gives one empty entry rather than an empty list.
QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

// The two flags choose where a class belongs: in the written text, in the slides, or in both by
// default. They are plain bools in a fixed order, so "true, false" means text without slides and
// "false, true" the reverse, and swapped arguments would still compile. Whatever else a Class
// holds keeps its default here and has to be set by the caller afterwards, as the shell lesson
// does with slideSuffix.
Class make(const QString &name, const QString &blurb, const SampleLesson &lesson,
           bool inText = true, bool inSlides = true)
{
    Class c;
    c.name = name;
    c.blurb = blurb;
    c.lesson = lesson;
    c.inText = inText;
    c.inSlides = inSlides;
    return c;
}

// A short loop lesson: idea, program, what it prints, why, one question.
struct LoopLesson {
    // Serves twice: as the class name and, in lower case, as the base of the art's file name and
    // of the title shown in the art. Why_Loops gives why_loops.gif and why_loops.py. Two entries
    // whose names differ only in case would therefore ask for the same file names.
    const char *name;
    const char *blurb;
    const char *heading;
    // The prose fields may carry inline tags such as bold, so a literal greater-than sign is
    // written there as an entity, as the while lesson does in its explanation. The program and
    // output fields hold such signs raw.
    const char *intro;
    // One string with real newlines and Python's own indentation. It goes whole into the code
    // block and is split into lines for the art, so both show the same program.
    const char *program;
    // Written by hand, since no Python runs here. Whoever changes the program has to work out its
    // new output as well, or the art will show a result that the program does not give.
    const char *output;
    const char *explain;
    const char *question;
    // The first option answers to A, the second to B and so on, so reordering the list changes
    // which one counts as right. The table fills it with plain string literals, which relies on
    // QString's implicit conversion from const char *; defining QT_NO_CAST_FROM_ASCII would switch
    // that off and stop the table from compiling.
    QStringList options;
    // Capital letter of the right option, counted from A: with four options the last usable letter
    // is D. It is not compared with the list in this code, so the two have to be edited together.
    char answer;
    const char *analysis;
    // Chooses the kind of art: true plays the program as a GIF, false shows program and output in
    // one still PNG.
    bool animated;
};

// Lays out one table entry in a fixed sequence: heading, intro, code, art, explanation, quiz. The
// file argument is a base name without extension; .gif or .png is added for the art and .py for
// the title inside it. The builder calls change the lesson itself, which is why their results can
// be dropped and the chain picked up again in a later statement.
SampleLesson loopLesson(const LoopLesson &l, const QString &file)
{
    SampleLesson lesson;
    const QString program = QString::fromUtf8(l.program);
    // The output is wanted only as lines, for the art. The program is kept whole because code()
    // takes one string, and it is split where the art is drawn.
    const QStringList output = lines(QString::fromUtf8(l.output));
    lesson.h1(QString::fromUtf8(l.heading)).text(QString::fromUtf8(l.intro)).code(program);
    // Both branches pass the same title, program and output; they differ in the drawing function,
    // the extension and the caption. One of them runs for any entry, so a loop lesson has exactly
    // one piece of art, between its code and its explanation.
    if (l.animated)
        lesson.gif(file + QStringLiteral(".gif"),
                   SampleArt::typing(file + QStringLiteral(".py"), lines(program), output),
                   QStringLiteral("Watch the program run, one line at a time."));
    else
        lesson.picture(file + QStringLiteral(".png"),
                       SampleArt::terminal(file + QStringLiteral(".py"), lines(program), output),
                       QStringLiteral("This is what the program prints."));
    // Picks up the chain after the art, so the explanation can refer to what the reader has just
    // seen. The answer is a plain char in the table and becomes a QChar here, which is exact for
    // ASCII letters.
    lesson.text(QString::fromUtf8(l.explain))
        .quiz(QString::fromUtf8(l.question), l.options, QChar(l.answer),
              QString::fromUtf8(l.analysis));
    return lesson;
}

} // namespace

// Builds five parts, from printing to functions. The braces around each hand-written class give it
// a fresh lesson variable, so no content runs over from one class to the next. A part is appended
// to the subject after its last class has been added, and a new class belongs before that line.
// The loops part is built from a table instead, because its twelve lessons share one layout.
Subject python()
{
    Subject s;
    s.name = QStringLiteral("python");
    s.title = QStringLiteral("Python");
    s.symbol = QStringLiteral(">>>");
    // Three colours, each as red, green and blue from 0 to 255. They are assigned by position, so
    // their order matters.
    s.theme = {QColor(30, 72, 112), QColor(72, 136, 190), QColor(255, 212, 59)};

    // Part 1 ---------------------------------------------------------------
    Part hello{QStringLiteral("Hello_Python"), QStringLiteral("print()"), true, {}};
    {
        // Shared by the code block, the animation under it and the animation in the second quiz.
        // That quiz asks how many lines are printed and expects C, "Three", so adding or removing
        // a print here also means changing its answer and analysis.
        const QStringList three = {QStringLiteral("print(\"My name is Robo.\")"),
                                   QStringLiteral("print(\"I like apples.\")"),
                                   QStringLiteral("print(\"Goodbye!\")")};
        // Entry by entry, what the matching line of the program prints: the words without the
        // quotes. Both lists have to stay in step, because the animations are given them side by
        // side.
        const QStringList threeOut = {QStringLiteral("My name is Robo."),
                                      QStringLiteral("I like apples."),
                                      QStringLiteral("Goodbye!")};
        SampleLesson l;
        // video() gets just a file name, while picture() and gif() also take drawn art and a
        // caption. quiz() takes question, options, answer letter and analysis, and the last one
        // here adds a file name and art of its own. That art replays the same program at 480 by
        // 270 under a separate name, count_lines.gif, so it does not collide with three_lines.gif.
        l.h1(QStringLiteral("Your first program"))
            .text(QStringLiteral("Hi! Today you will write your very first <b>Python</b> program.\n"
                                 "A program is a list of instructions for the computer. The "
                                 "computer does <i>exactly</i> what you tell it: no more, no less."))
            .video(QStringLiteral("hello_python.mp4"))
            .h2(QStringLiteral("Saying hello"))
            .text(QStringLiteral("The <font color='#2b7bb9'><b>print</b></font> instruction shows "
                                 "words on the screen.\nPut the words in quotes inside the "
                                 "brackets, like this:"))
            .code(QStringLiteral("print(\"Hello, world!\")"))
            .picture(QStringLiteral("hello_world.png"),
                     SampleArt::terminal(QStringLiteral("hello.py"),
                                         {QStringLiteral("print(\"Hello, world!\")")},
                                         {QStringLiteral("Hello, world!")}),
                     QStringLiteral("Run it, and Python answers with your words."))
            .text(QStringLiteral("The quotes tell Python: <i>these are words, not "
                                 "instructions</i>. Words in quotes are called a "
                                 "<b>string</b>.\nTry***it:***change the words and run the "
                                 "program again!"))
            .h2(QStringLiteral("More than one line"))
            .code(three.join(QLatin1Char('\n')))
            .gif(QStringLiteral("three_lines.gif"),
                 SampleArt::typing(QStringLiteral("robo.py"), three, threeOut),
                 QStringLiteral("Python runs the lines one after another, from top to bottom."))
            .text(QStringLiteral("Each <b>print</b> starts a new line. Python always goes from "
                                 "the top line to the bottom line."))
            .quiz(QStringLiteral("What does this program show?\n<b>print(\"Good morning\")</b>"),
                  {QStringLiteral("print(\"Good morning\")"), QStringLiteral("Good morning"),
                   QStringLiteral("\"Good morning\""), QStringLiteral("Nothing at all")},
                  QLatin1Char('B'),
                  QStringLiteral("print shows the words inside the quotes, without the quotes "
                                 "and without the word print."))
            .quiz(QStringLiteral("Watch the program. How many lines does it print?"),
                  {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                   QStringLiteral("Four")},
                  QLatin1Char('C'),
                  QStringLiteral("There are three print instructions, so there are three lines "
                                 "on the screen."),
                  QStringLiteral("count_lines.gif"),
                  SampleArt::typing(QStringLiteral("robo.py"), three, threeOut, QSize(480, 270)));
        hello.classes.append(make(QStringLiteral("Your_First_Program"),
                                  QStringLiteral("Make the computer say hello."), l));
    }
    {
        SampleLesson l;
        // The program is written out twice, once for the code block and once for the terminal
        // picture, so an edit has to be made in both places. The output follows the quotes:
        // print(7) gives 7, print(3 + 4) is worked out to 7, and the quoted sum stays as the text
        // 3 + 4. The quiz tests the same point with 2 + 2, where B, "4", is right.
        l.h1(QStringLiteral("Printing numbers"))
            .text(QStringLiteral("<b>print</b> can show numbers too. Numbers do <b>not</b> need "
                                 "quotes."))
            .code(QStringLiteral("print(7)\nprint(3 + 4)\nprint(\"3 + 4\")"))
            .picture(QStringLiteral("numbers.png"),
                     SampleArt::terminal(QStringLiteral("numbers.py"),
                                         lines(QStringLiteral("print(7)\nprint(3 + 4)\nprint(\"3 + 4\")")),
                                         lines(QStringLiteral("7\n7\n3 + 4"))),
                     QStringLiteral("Two sevens, then the sum written as text."))
            .text(QStringLiteral("Look closely: <b>3 + 4</b> without quotes is a sum, so Python "
                                 "works it out. With quotes it is just text, and Python shows it "
                                 "exactly as it is."))
            .quiz(QStringLiteral("What does <b>print(2 + 2)</b> show?"),
                  {QStringLiteral("2 + 2"), QStringLiteral("4"), QStringLiteral("22")},
                  QLatin1Char('B'), QStringLiteral("Without quotes, 2 + 2 is a sum: Python "
                                                   "shows the answer, 4."));
        // In the text but not in the slides, so in this part the slides go from the first program
        // straight to the shell.
        hello.classes.append(make(QStringLiteral("Printing_Numbers"),
                                  QStringLiteral("Numbers, sums and quotes."), l, true, false));
    }
    {
        SampleLesson l;
        // The prompt arrows are raw in the terminal picture but written as entities in the text
        // and the quiz, where tags are in use. In the picture the two typed lines come first and
        // their results, hi and 15, are passed as a separate list.
        l.h1(QStringLiteral("Meet the shell"))
            .text(QStringLiteral("The Python <b>shell</b> is a window where you type one "
                                 "instruction and see the answer at once. It starts every line "
                                 "with three arrows: <b>&gt;&gt;&gt;</b>"))
            .picture(QStringLiteral("shell.png"),
                     SampleArt::terminal(QStringLiteral("Python shell"),
                                         {QStringLiteral(">>> print(\"hi\")"),
                                          QStringLiteral(">>> 5 * 3")},
                                         {QStringLiteral("hi"), QStringLiteral("15")}),
                     QStringLiteral("Type, press Enter, and the answer appears."))
            .text(QStringLiteral("The shell is great for trying things out. For longer programs "
                                 "we save the lines in a file and run the whole file."))
            .quiz(QStringLiteral("What do the three arrows <b>&gt;&gt;&gt;</b> mean?"),
                  {QStringLiteral("Python is waiting for you"), QStringLiteral("There is an error"),
                   QStringLiteral("The program has finished")},
                  QLatin1Char('A'), QStringLiteral("The arrows are the shell's way of saying: "
                                                   "your turn!"));
        // The class is kept in a named variable, unlike the others, because make() has no
        // parameter for the slide suffix. The flags put it in the slides only.
        Class c = make(QStringLiteral("Meet_the_Shell"),
                       QStringLiteral("Try Python one line at a time."), l, false, true);
        // The suffix is set before the append, so that the entry in the list carries it. No other
        // class in either subject sets one; they keep whatever default Class gives them.
        c.slideSuffix = QStringLiteral(".PNG.et");
        hello.classes.append(c);
    }
    s.parts.append(hello);

    // Part 2 ---------------------------------------------------------------
    Part variables{QStringLiteral("Variables_and_Numbers"), QStringLiteral("x = 5"), true, {}};
    {
        SampleLesson l;
        // The boxes program also stands here twice and needs the same edit in both places. Its
        // four source lines give two lines of output, since assignments print nothing, so the two
        // lists handed to terminal() need not be of equal length. The second program has no
        // picture: score starts at 0, becomes 0 + 10 and prints 10. The quiz follows the same
        // steps with 3 + 2, which makes C, "5", the answer.
        l.h1(QStringLiteral("Boxes called variables"))
            .text(QStringLiteral("A <b>variable</b> is like a box with a name on it. You put "
                                 "something in the box and look at it later."))
            .code(QStringLiteral("age = 9\nname = \"Mia\"\nprint(name)\nprint(age)"))
            .picture(QStringLiteral("boxes.png"),
                     SampleArt::terminal(QStringLiteral("boxes.py"),
                                         lines(QStringLiteral("age = 9\nname = \"Mia\"\nprint(name)\nprint(age)")),
                                         {QStringLiteral("Mia"), QStringLiteral("9")}),
                     QStringLiteral("print shows what is inside the box, not its name."))
            .text(QStringLiteral("The <b>=</b> sign means <i>put into the box</i>. It does not "
                                 "mean <i>is equal to</i> as in maths."))
            .h2(QStringLiteral("Changing what is in the box"))
            .code(QStringLiteral("score = 0\nscore = score + 10\nprint(score)"))
            .text(QStringLiteral("Python works out the right side first (0 + 10), then puts the "
                                 "answer into the box. The old value is gone."))
            .quiz(QStringLiteral("After these lines, what is in the box <b>apples</b>?\n"
                                 "apples = 3\napples = apples + 2"),
                  {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5"),
                   QStringLiteral("32")},
                  QLatin1Char('C'), QStringLiteral("apples + 2 is 3 + 2, which is 5; the 5 "
                                                   "goes back into the box."));
        variables.classes.append(make(QStringLiteral("Boxes_Called_Variables"),
                                      QStringLiteral("Give your data a name."), l));
    }
    {
        SampleLesson l;
        // The last output is 3.0 and not 3, because the / operator in Python 3 gives a float even
        // when the division comes out even. The paragraph after the picture explains that point,
        // so the output line and the text depend on each other. The four sums are again written
        // out twice, for the code block and for the picture.
        l.h1(QStringLiteral("Python as a calculator"))
            .text(QStringLiteral("Python knows maths. Use <b>+</b> to add, <b>-</b> to take "
                                 "away, <b>*</b> to multiply and <b>/</b> to divide."))
            .code(QStringLiteral("print(6 + 2)\nprint(6 - 2)\nprint(6 * 2)\nprint(6 / 2)"))
            .picture(QStringLiteral("maths.png"),
                     SampleArt::terminal(QStringLiteral("maths.py"),
                                         lines(QStringLiteral("print(6 + 2)\nprint(6 - 2)\nprint(6 * 2)\nprint(6 / 2)")),
                                         lines(QStringLiteral("8\n4\n12\n3.0"))),
                     QStringLiteral("Four sums, four answers."))
            .text(QStringLiteral("Dividing always gives a number with a point, like 3.0. Python "
                                 "calls those numbers <b>floats</b>."))
            .quiz(QStringLiteral("What does <b>print(5 * 3)</b> show?"),
                  {QStringLiteral("8"), QStringLiteral("15"), QStringLiteral("53"),
                   QStringLiteral("5 * 3")},
                  QLatin1Char('B'), QStringLiteral("* means times: 5 times 3 is 15."))
            .quiz(QStringLiteral("Which sign does Python use to multiply?"),
                  {QStringLiteral("x"), QStringLiteral("*"), QStringLiteral("/"),
                   QStringLiteral("#")},
                  QLatin1Char('B'), QStringLiteral("Python uses the star * for times; x could "
                                                   "be the name of a variable."));
        variables.classes.append(make(QStringLiteral("Doing_Maths"),
                                      QStringLiteral("Add, take away, multiply, divide."), l));
    }
    {
        SampleLesson l;
        // This lesson has no picture or animation, so the text itself has to say what the two
        // prints show. The first joins Super and star directly, the second puts a quoted space
        // between them. In the quiz the wrong option "ab cd" stands for the idea that + adds a
        // space.
        l.h1(QStringLiteral("Words and strings"))
            .text(QStringLiteral("A <b>string</b> is text in quotes. You can join two strings "
                                 "with <b>+</b>."))
            .code(QStringLiteral("first = \"Super\"\nsecond = \"star\"\nprint(first + second)\n"
                                 "print(first + \" \" + second)"))
            .text(QStringLiteral("The first print shows <b>Superstar</b>, the second <b>Super "
                                 "star</b>. Strings do not add spaces by themselves: if you want "
                                 "one, put it in quotes."))
            .quiz(QStringLiteral("What does <b>print(\"ab\" + \"cd\")</b> show?"),
                  {QStringLiteral("ab cd"), QStringLiteral("abcd"), QStringLiteral("ab+cd")},
                  QLatin1Char('B'), QStringLiteral("+ glues the two strings together with "
                                                   "nothing in between."));
        variables.classes.append(make(QStringLiteral("Words_and_Strings"),
                                      QStringLiteral("Joining text together."), l, true, false));
    }
    s.parts.append(variables);

    // Part 3: many short classes -------------------------------------------
    Part loops{QStringLiteral("Loops"), QStringLiteral("for"), true, {}};
    // The entries are filled in by position, following the field order of LoopLesson. Many
    // neighbouring fields are of type const char *, so two strings in the wrong order would
    // compile and only show up in the lesson. Neighbouring literals are joined with nothing
    // between them, which is how the output of Drawing_with_Loops becomes rows of one, two, three
    // and four stars. Loop_Challenge shortens its output by hand and ends it with three dots as
    // ordinary text; the full run would go on to 10 x 3 = 30.
    const LoopLesson loopLessons[] = {
        {"Why_Loops", "Let the computer do the repeating.",
         "Why loops?",
         "Imagine writing print(\"Hip hip hooray!\") one hundred times. Boring! A <b>loop</b> "
         "repeats instructions for you.",
         "for i in range(3):\n    print(\"Hip hip hooray!\")",
         "Hip hip hooray!\nHip hip hooray!\nHip hip hooray!",
         "The indented line is repeated. Indented means it starts with four spaces.",
         "What does a loop do?",
         {"Repeats instructions", "Deletes a program", "Draws a circle"}, 'A',
         "A loop runs the same lines again and again.", true},
        {"The_for_Loop", "Visit every thing in a list.",
         "The for loop",
         "A <b>for</b> loop goes through things one at a time.",
         "for animal in [\"cat\", \"dog\", \"owl\"]:\n    print(animal)", "cat\ndog\nowl",
         "Each time round, the variable <b>animal</b> holds the next thing from the list.",
         "How many times does the loop body run for a list of three animals?",
         {"1", "2", "3", "4"}, 'C', "Once for every thing in the list: three times.", false},
        {"Counting_with_range", "Count from zero with range.",
         "Counting with range",
         "<b>range(5)</b> gives the numbers 0, 1, 2, 3 and 4. It starts at 0 and stops "
         "<i>before</i> 5.",
         "for n in range(5):\n    print(n)", "0\n1\n2\n3\n4",
         "Five numbers, but the last one is 4, not 5. Programmers like to count from 0!",
         "What is the last number that <b>range(4)</b> gives?", {"4", "3", "5", "0"}, 'B',
         "range(4) gives 0, 1, 2 and 3: it stops before 4.", true},
        {"Start_and_Stop", "Choose where counting starts.",
         "Start and stop",
         "You can tell <b>range</b> where to start: range(1, 6) counts from 1.",
         "for n in range(1, 6):\n    print(n)", "1\n2\n3\n4\n5",
         "With two numbers, range starts at the first and stops before the second.",
         "Which numbers does <b>range(2, 5)</b> give?", {"2, 3, 4", "2, 3, 4, 5", "3, 4, 5"},
         'A', "It starts at 2 and stops before 5.", false},
        {"Loop_Over_a_Word", "One letter at a time.",
         "Loop over a word",
         "A loop can walk through the letters of a word.",
         "for letter in \"Python\":\n    print(letter)", "P\ny\nt\nh\no\nn",
         "A string is a row of letters, so a loop can visit each letter in turn.",
         "How many lines does a loop over the word <b>\"cat\"</b> print?", {"1", "3", "4"},
         'B', "c, a and t: one line for each of the three letters.", false},
        {"The_while_Loop", "Repeat while something is true.",
         "The while loop",
         "A <b>while</b> loop repeats as long as something is true.",
         "count = 3\nwhile count > 0:\n    print(count)\n    count = count - 1\n"
         "print(\"Lift off!\")",
         "3\n2\n1\nLift off!",
         "Each time round, count gets smaller. When it reaches 0 the question <i>count &gt; 0?"
         "</i> is answered no, and the loop stops.",
         "What would happen if we forgot the line <b>count = count - 1</b>?",
         {"The loop would never stop", "It would print Lift off! at once",
          "Python would count up"},
         'A', "count would stay 3 for ever, so the question is always yes.", true},
        {"Stopping_with_break", "Leave a loop early.",
         "Stopping with break",
         "Sometimes you want to leave a loop early. That is what <b>break</b> is for.",
         "for n in range(10):\n    if n == 4:\n        break\n    print(n)", "0\n1\n2\n3",
         "<b>break</b> jumps out of the loop straight away, even if range had more numbers.",
         "Which is the last number printed?", {"4", "3", "9"}, 'B',
         "When n is 4 the loop breaks before print, so 3 was the last.", false},
        {"Skipping_with_continue", "Skip one turn, keep going.",
         "Skipping with continue",
         "<b>continue</b> skips one turn of a loop but keeps the loop going.",
         "for n in range(5):\n    if n == 2:\n        continue\n    print(n)", "0\n1\n3\n4",
         "<b>continue</b> jumps to the next turn, so the print of that turn never happens.",
         "Which number is missing from the output?", {"0", "2", "4"}, 'B',
         "When n is 2, continue skips the print.", false},
        {"Loops_Inside_Loops", "Rows and columns.",
         "Loops inside loops",
         "You can put a loop inside another loop.",
         "for row in range(2):\n    for col in range(3):\n        print(row, col)",
         "0 0\n0 1\n0 2\n1 0\n1 1\n1 2",
         "The inner loop runs completely for every turn of the outer loop: 2 times 3 is 6 "
         "lines.",
         "How many lines does an outer loop of 3 turns with an inner loop of 4 turns print?",
         {"7", "12", "34"}, 'B', "3 times 4 is 12.", false},
        {"Drawing_with_Loops", "Pictures made of stars.",
         "Drawing with loops",
         "Loops can draw pictures made of characters.",
         "for size in range(1, 5):\n    print(\"*\" * size)", "*\n**\n" "**" "*\n****",
         "Multiplying a string repeats it: \"*\" * 3 gives three stars in a row.",
         "What does <b>print(\"ab\" * 2)</b> show?", {"ab2", "abab", "ab ab"}, 'B',
         "The string ab is repeated twice, with nothing between.", true},
        {"Adding_Up_Numbers", "Keep a running total.",
         "Adding up numbers",
         "A loop and a variable together can add up a lot of numbers.",
         "total = 0\nfor n in range(1, 5):\n    total = total + n\nprint(total)", "10",
         "The loop adds 1, then 2, then 3, then 4. The variable <b>total</b> keeps the running "
         "sum.",
         "What is printed if <b>range(1, 5)</b> is changed to <b>range(1, 4)</b>?",
         {"6", "10", "4"}, 'A', "1 + 2 + 3 is 6.", false},
        {"Loop_Challenge", "Print a whole times table.",
         "Loop challenge",
         "Time for a challenge! This loop prints the 3 times table.",
         "for n in range(1, 11):\n    print(n, \"x 3 =\", n * 3)",
         "1 x 3 = 3\n2 x 3 = 6\n3 x 3 = 9\n4 x 3 = 12\n...",
         "Now change the 3 to your favourite number and run it again.",
         "What is the last line it prints?", {"10 x 3 = 30", "11 x 3 = 33", "9 x 3 = 27"}, 'A',
         "range(1, 11) stops before 11, so the last n is 10.", false},
    };
    // The order of the table is the order of the classes, so a new lesson goes where it should be
    // taught. The names, texts and flags all come from the entry except for the slides flag, which
    // is worked out below.
    for (const LoopLesson &ll : loopLessons) {
        const QString name = QString::fromUtf8(ll.name);
        // Every loop class is in the text, but just these two go into the slides. They are found
        // by exact, case-sensitive name, so renaming one of them in the table without changing it
        // here would quietly drop it from the slides. Why_Loops matches neither name and gets
        // false; The_for_Loop matches the first and gets true.
        const bool slides = name == QLatin1String("The_for_Loop")
                            || name == QLatin1String("The_while_Loop");
        // The lower-case name is passed as the file base, so The_while_Loop, which is animated,
        // asks for the_while_loop.gif. The class itself keeps the name with its capitals.
        loops.classes.append(make(name, QString::fromUtf8(ll.blurb),
                                  loopLesson(ll, name.toLower()), true, slides));
    }
    s.parts.append(loops);

    // Part 4 ---------------------------------------------------------------
    Part decisions{QStringLiteral("Making_Decisions"), QStringLiteral("if"), true, {}};
    {
        // Held in a variable so that the code block and the picture cannot drift apart: code()
        // gets it whole and terminal() gets it split into three lines.
        const QString rain = QStringLiteral("weather = \"rain\"\nif weather == \"rain\":\n"
                                            "    print(\"Take an umbrella!\")");
        SampleLesson l;
        // The picture belongs to the rain program. The else program below it has none, and its
        // result is left to the reader: age is 8, 8 >= 10 is false, so the else branch prints the
        // line about the small slide. In the quiz the first option describes a single equals sign,
        // which the text has just set apart from the double one.
        l.h1(QStringLiteral("Yes or no with if"))
            .text(QStringLiteral("Programs can make choices. <b>if</b> asks a question. When the "
                                 "answer is yes, the indented lines run."))
            .code(rain)
            .picture(QStringLiteral("umbrella.png"),
                     SampleArt::terminal(QStringLiteral("weather.py"), lines(rain),
                                         {QStringLiteral("Take an umbrella!")}),
                     QStringLiteral("It is raining, so the message appears."))
            .text(QStringLiteral("Two equals signs <b>==</b> ask: <i>are these the same?</i> "
                                 "One equals sign puts something into a box."))
            .h2(QStringLiteral("Otherwise: else"))
            .code(QStringLiteral("age = 8\nif age >= 10:\n    print(\"You can ride the big "
                                 "slide.\")\nelse:\n    print(\"Try the small slide first.\")"))
            .text(QStringLiteral("<b>else</b> runs when the answer to the question is no."))
            .quiz(QStringLiteral("What does <b>==</b> do?"),
                  {QStringLiteral("Puts a value in a box"),
                   QStringLiteral("Asks if two things are the same"),
                   QStringLiteral("Adds two numbers")},
                  QLatin1Char('B'), QStringLiteral("== compares; = stores."));
        decisions.classes.append(make(QStringLiteral("Yes_or_No_with_if"),
                                      QStringLiteral("Let your program choose."), l));
    }
    {
        // The order of the tests matters. With 75 points the test for 90 fails and the test for 50
        // holds, so Silver is printed, and the picture and its caption say the same. If the test
        // for 50 came first, 95 points would also give Silver, and the quiz answer A, "Gold",
        // would be wrong.
        const QString medal = QStringLiteral("points = 75\nif points >= 90:\n    print(\"Gold\")\n"
                                             "elif points >= 50:\n    print(\"Silver\")\nelse:\n"
                                             "    print(\"Bronze\")");
        SampleLesson l;
        l.h1(QStringLiteral("More choices with elif"))
            .text(QStringLiteral("<b>elif</b> means <i>else if</i>. It lets you ask one question "
                                 "after another."))
            .code(medal)
            .picture(QStringLiteral("medal.png"),
                     SampleArt::terminal(QStringLiteral("medal.py"), lines(medal),
                                         {QStringLiteral("Silver")}),
                     QStringLiteral("75 points: not gold, but silver."))
            .text(QStringLiteral("Python asks from the top and stops at the first question whose "
                                 "answer is yes."))
            .quiz(QStringLiteral("Which medal do 95 points get?"),
                  {QStringLiteral("Gold"), QStringLiteral("Silver"), QStringLiteral("Bronze")},
                  QLatin1Char('A'), QStringLiteral("95 &gt;= 90 is true, so the first print "
                                                   "runs and the rest is skipped."));
        decisions.classes.append(make(QStringLiteral("More_Choices_with_elif"),
                                      QStringLiteral("Gold, silver or bronze?"), l, true, false));
    }
    s.parts.append(decisions);

    // Part 5: slides only ------------------------------------------------------
    Part functions{QStringLiteral("Functions"), QStringLiteral("def"), false, {}};
    {
        // The blank line between the function and its calls is part of the program and survives
        // the split as an empty entry, so the picture gets five lines of source. The two calls
        // print one greeting each, which is why the output has two lines; a third call would need
        // a third greeting and a new caption.
        const QString greet = QStringLiteral("def greet(name):\n    print(\"Hello, \" + name + "
                                             "\"!\")\n\ngreet(\"Ada\")\ngreet(\"Sam\")");
        SampleLesson l;
        l.h1(QStringLiteral("Your own functions"))
            .text(QStringLiteral("A <b>function</b> is a named set of instructions. You make it "
                                 "once and use it as often as you like."))
            .code(greet)
            .picture(QStringLiteral("greet.png"),
                     SampleArt::terminal(QStringLiteral("greet.py"), lines(greet),
                                         {QStringLiteral("Hello, Ada!"),
                                          QStringLiteral("Hello, Sam!")}),
                     QStringLiteral("One function, two greetings."))
            .text(QStringLiteral("<b>def</b> starts a function. The name in brackets is a "
                                 "<b>parameter</b>: a box that is filled each time you call the "
                                 "function."))
            .quiz(QStringLiteral("Which word starts a function?"),
                  {QStringLiteral("def"), QStringLiteral("fun"), QStringLiteral("start")},
                  QLatin1Char('A'), QStringLiteral("def is short for define."));
        // The class is marked as slides only, in line with its part, whose bool is false where the
        // other parts of both subjects have true. Putting this lesson into the text would mean
        // looking at both values.
        functions.classes.append(make(QStringLiteral("Your_Own_Functions"),
                                      QStringLiteral("Name a group of instructions."), l, false,
                                      true));
    }
    s.parts.append(functions);
    return s;
}

// Builds four parts about the robot. The grid worlds come first because the lessons below draw on
// them, and one world can feed several pictures: the straight one is used for a still, a walk and
// a quiz. The worlds have to agree with the block programs printed beside them, since each walk is
// a written list of squares and is not worked out from the blocks.
Subject quorvale()
{
    Subject s;
    s.name = QStringLiteral("quorvale");
    s.title = QStringLiteral("Quorvale");
    s.symbol = QStringLiteral("Pip");
    s.theme = {QColor(150, 58, 28), QColor(236, 124, 60), QColor(90, 210, 170)};

    // In all these worlds a square is {column, row}, counted from 0 at the top left, with rows
    // growing downwards. Headings are 0 for east, 1 for south, 2 for west and 3 for north, so a
    // right turn adds one and wraps from 3 to 0, while a left turn from 0 gives 3.
    GridWorld straight;
    straight.columns = 5;
    straight.rows = 3;
    // The path includes the starting square, so it has one point more than there are moves: "move
    // 3" gives four points, from column 0 to column 3. The quiz on this walk expects 3, the number
    // of moves and not of points.
    straight.path = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    // One heading for each point of the path, so both lists must have the same length. All four
    // are 0 because this walk never turns.
    straight.headings = {0, 0, 0, 0};
    straight.star = {3, 1};

    GridWorld corner;
    corner.columns = 5;
    corner.rows = 4;
    // The squares for "move 2, turn right, move 1": two steps east to {2, 0}, then one step down
    // to {2, 1}.
    corner.path = {{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    // The corner square carries the new heading, not the old one. At {2, 0} the value is already
    // 1, so the turn takes no extra entry in the path, although it is a block of its own in the
    // program.
    corner.headings = {0, 0, 1, 1};
    corner.star = {2, 1};

    GridWorld lShape;
    lShape.columns = 5;
    lShape.rows = 4;
    // The squares for "move 3, turn left, move 2": along the bottom row from column 0 to column 3,
    // then up to row 1. Six points make five moves, and the last index is 5, the number the lesson
    // passes to grid() for its still picture.
    lShape.path = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}};
    // The left turn at {3, 3} takes the heading from 0 to 3, north, and the row numbers fall from
    // there on.
    lShape.headings = {0, 0, 0, 3, 3, 3};
    lShape.star = {3, 1};
    // Both walls lie inside the bend and off the path. The path is fixed data, so a wall placed on
    // one of its squares would contradict the lesson, which says that walls cannot be crossed.
    lShape.walls = {{1, 2}, {2, 1}};

    GridWorld square;
    square.columns = 4;
    square.rows = 4;
    // Four sides of two moves each: eight moves, nine points, with the start {1, 1} repeated at
    // the end to close the loop. The column and row stay between 1 and 3, inside the 4 by 4 grid.
    // This world sets no star, since the walk ends where it began.
    square.path = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}, {1, 1}};
    // Each corner adds one right turn, and the last entry is 0 again. This bears out the lesson's
    // sentence that after four right turns the robot faces the same way as at the start.
    square.headings = {0, 0, 1, 1, 2, 2, 3, 3, 0};

    GridWorld walled;
    walled.columns = 5;
    walled.rows = 4;
    // These are the squares that the "if wall" program gives. The first two turns of the repeat
    // find nothing ahead and move to {2, 2}. On the third the wall at {3, 2} is in front, so the
    // robot turns left and moves up to {2, 1}; on the fourth it moves on to {2, 0}, where the star
    // is. Moving the wall or changing the repeat count would call for a new path, new headings and
    // a new star.
    walled.path = {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}};
    walled.headings = {0, 0, 3, 3, 3};
    walled.walls = {{3, 2}};
    walled.star = {2, 0};

    // Part 1 ---------------------------------------------------------------
    Part meet{QStringLiteral("Meet_Pip"), QStringLiteral("Pip"), true, {}};
    {
        SampleLesson l;
        // The still, the walk and the first quiz all use the straight world, so the picture, the
        // caption "three squares" and the answer B, "3", stand or fall together. The still asks
        // for step 0, the start of the path. The quiz repeats the walk at 400 by 240 under its own
        // file name. The two-block program appears both as drawn blocks and as text, and the two
        // forms have to match.
        l.h1(QStringLiteral("Hello, Pip!"))
            .text(QStringLiteral("Welcome to <b>Quorvale</b>! It is a land of green squares, and "
                                 "it is home to a small orange robot called <font "
                                 "color='#e67e22'><b>Pip</b></font>."))
            .video(QStringLiteral("meet_pip.mp4"))
            .picture(QStringLiteral("pip_world.png"), SampleArt::grid(straight, 0),
                     QStringLiteral("Pip stands on one square. The gold star is where Pip wants "
                                    "to go."))
            .h2(QStringLiteral("How Pip listens"))
            .text(QStringLiteral("Pip cannot hear words. Instead you give Pip <b>blocks</b>. Each "
                                 "block is one instruction, and Pip follows them from top to "
                                 "bottom."))
            .picture(QStringLiteral("first_stack.png"),
                     SampleArt::blocks({QStringLiteral("move 3"), QStringLiteral("say Hooray!")}),
                     QStringLiteral("Two blocks snapped together make a program."))
            .gif(QStringLiteral("pip_walks.gif"), SampleArt::gridWalk(straight),
                 QStringLiteral("Pip moves three squares and reaches the star."))
            .text(QStringLiteral("Every block also has a written form. Here is the same program "
                                 "as***text:"))
            .code(QStringLiteral("move 3\nsay Hooray!"))
            .quiz(QStringLiteral("Watch Pip. How many squares does Pip move?"),
                  {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                   QStringLiteral("5")},
                  QLatin1Char('B'), QStringLiteral("The block says move 3, so Pip moves three "
                                                   "squares."),
                  QStringLiteral("pip_count.gif"), SampleArt::gridWalk(straight, QSize(400, 240)))
            .quiz(QStringLiteral("In which order does Pip follow the blocks?"),
                  {QStringLiteral("From top to bottom"), QStringLiteral("From bottom to top"),
                   QStringLiteral("All at once")},
                  QLatin1Char('A'), QStringLiteral("Like reading a page: the top block first."));
        meet.classes.append(make(QStringLiteral("Hello_Pip"),
                                 QStringLiteral("Meet the robot of Quorvale."), l));
    }
    {
        SampleLesson l;
        // The text gives the colours as written tags, and the picture gets just the block names,
        // so a change of colour in one does not reach the other. The blocks are a flat list in
        // which "end" closes the last open "repeat"; here "say Hi" is inside the repeat and the
        // first two blocks are outside it.
        l.h1(QStringLiteral("The block panel"))
            .text(QStringLiteral("On the left of the Quorvale screen is the <b>block panel</b>. "
                                 "The colours tell you what a block does:\n"
                                 "<font color='#4285f4'><b>blue</b></font> blocks move, "
                                 "<font color='#9c27b0'><b>purple</b></font> blocks turn, "
                                 "<font color='#ff9800'><b>orange</b></font> blocks repeat and "
                                 "<font color='#e91e63'><b>pink</b></font> blocks make Pip talk "
                                 "or light up."))
            .picture(QStringLiteral("panel.png"),
                     SampleArt::blocks({QStringLiteral("move 1"), QStringLiteral("turn right"),
                                        QStringLiteral("repeat 2"), QStringLiteral("say Hi"),
                                        QStringLiteral("end")}),
                     QStringLiteral("A few blocks from the panel."))
            .text(QStringLiteral("Drag a block into the work area and snap it under the block "
                                 "before. The little notch shows where it fits."))
            .quiz(QStringLiteral("What colour are the turning blocks?"),
                  {QStringLiteral("Blue"), QStringLiteral("Purple"), QStringLiteral("Orange")},
                  QLatin1Char('B'), QStringLiteral("Blue moves, purple turns."));
        meet.classes.append(make(QStringLiteral("The_Block_Panel"),
                                 QStringLiteral("Colours that tell you what a block does."), l,
                                 true, false));
    }
    s.parts.append(meet);

    // Part 2 ---------------------------------------------------------------
    Part first{QStringLiteral("First_Blocks"), QStringLiteral("move"), true, {}};
    {
        SampleLesson l;
        // The program is written out as blocks and as text and is walked in the corner world, so
        // these three must agree. The quiz answer B, "South", rests on the same numbering as the
        // walk: a right turn takes east, 0, to south, 1.
        l.h1(QStringLiteral("Move and turn"))
            .text(QStringLiteral("<b>move</b> takes Pip forward in the direction Pip is facing. "
                                 "Look at Pip's red nose to see which way that is."))
            .text(QStringLiteral("<b>turn right</b> and <b>turn left</b> spin Pip on the spot. "
                                 "Pip stays on the same square."))
            .picture(QStringLiteral("turn_blocks.png"),
                     SampleArt::blocks({QStringLiteral("move 2"), QStringLiteral("turn right"),
                                        QStringLiteral("move 1")}),
                     QStringLiteral("Move, turn, move."))
            .gif(QStringLiteral("move_turn.gif"), SampleArt::gridWalk(corner),
                 QStringLiteral("Pip walks two squares, turns right and walks one more."))
            .code(QStringLiteral("move 2\nturn right\nmove 1"))
            .quiz(QStringLiteral("Pip faces east and does <b>turn right</b>. Which way does Pip "
                                 "face now?"),
                  {QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("West")},
                  QLatin1Char('B'), QStringLiteral("A right turn from east points Pip south, "
                                                   "towards the bottom of the map."));
        first.classes.append(make(QStringLiteral("Move_and_Turn"),
                                  QStringLiteral("The two blocks every program needs."), l));
    }
    {
        SampleLesson l;
        // The picture is taken at step 5, the end of the path on the star. The quiz expects one
        // turn, and the headings of this world change exactly once, from 0 to 3.
        l.h1(QStringLiteral("Your first path"))
            .text(QStringLiteral("Pip wants the star. Plan the path first: count the squares and "
                                 "find the corners. Walls cannot be crossed!"))
            .picture(QStringLiteral("l_path.png"), SampleArt::grid(lShape, 5),
                     QStringLiteral("Three squares east, then two north."))
            .code(QStringLiteral("move 3\nturn left\nmove 2"))
            .text(QStringLiteral("Follow the program with your finger on the picture. "
                                 "Programmers call that <b>tracing</b>."))
            .quiz(QStringLiteral("How many turn blocks does an L-shaped path need?"),
                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                  QLatin1Char('A'), QStringLiteral("An L has one corner, so one turn."));
        first.classes.append(make(QStringLiteral("Your_First_Path"),
                                  QStringLiteral("Plan a route to the star."), l));
    }
    s.parts.append(first);

    // Part 3 ---------------------------------------------------------------
    Part repeat{QStringLiteral("Repeat_Blocks"), QStringLiteral("repeat"), true, {}};
    {
        SampleLesson l;
        // The list for the art is flat, with "end" marking where the repeat stops, while the
        // written form adds an indent for the reader. The example makes four moves of one square.
        // The quiz uses other numbers so the reader has to multiply: 3 times 2 is 6, option C,
        // while 5 is what adding them would give.
        l.h1(QStringLiteral("Repeat it"))
            .text(QStringLiteral("When the same blocks come again and again, put them inside a "
                                 "<b>repeat</b> block."))
            .picture(QStringLiteral("repeat4.png"),
                     SampleArt::blocks({QStringLiteral("repeat 4"), QStringLiteral("move 1"),
                                        QStringLiteral("end")}),
                     QStringLiteral("repeat 4 around move 1."))
            .text(QStringLiteral("This does the same as four <b>move 1</b> blocks, but it is "
                                 "shorter and easier to read."))
            .code(QStringLiteral("repeat 4\n    move 1\nend"))
            .quiz(QStringLiteral("Pip runs <b>repeat 3</b> around <b>move 2</b>. How many "
                                 "squares does Pip move?"),
                  {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6")},
                  QLatin1Char('C'), QStringLiteral("Three times two squares is six squares."));
        repeat.classes.append(make(QStringLiteral("Repeat_It"),
                                   QStringLiteral("Less blocks, same walk."), l));
    }
    {
        SampleLesson l;
        // Four rounds of "move 2, turn right" match the eight moves and four corners of the square
        // world. The caption counts four blocks because "end" is one of the entries in the list.
        l.h1(QStringLiteral("Square dance"))
            .text(QStringLiteral("Pip can walk around a square: move, turn, move, turn, four "
                                 "times!"))
            .picture(QStringLiteral("square_blocks.png"),
                     SampleArt::blocks({QStringLiteral("repeat 4"), QStringLiteral("move 2"),
                                        QStringLiteral("turn right"), QStringLiteral("end")}),
                     QStringLiteral("A square in four blocks."))
            .gif(QStringLiteral("square.gif"), SampleArt::gridWalk(square),
                 QStringLiteral("Round and round, back to the start."))
            .text(QStringLiteral("After four right turns Pip faces the same way as at the "
                                 "start."))
            .quiz(QStringLiteral("How many <b>turn right</b> blocks make Pip spin all the way "
                                 "round?"),
                  {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")},
                  QLatin1Char('B'), QStringLiteral("Four quarter turns make one full turn."));
        // Slides only, so the text version of this part consists of the single class before it.
        repeat.classes.append(make(QStringLiteral("Square_Dance"),
                                   QStringLiteral("Walk a square with repeat."), l, false, true));
    }
    s.parts.append(repeat);

    // Part 4 ---------------------------------------------------------------
    Part sensing{QStringLiteral("Sensing_the_World"), QStringLiteral("if wall"), true, {}};
    {
        SampleLesson l;
        // Both forms of the program hold two "end" blocks, the first closing "if wall" and the
        // second closing "repeat 4". The position of "move 1" between them matters: it runs in
        // every round, wall or not. Inside the "if" it would run only at a wall, and the robot
        // would never leave its starting square in this world.
        l.h1(QStringLiteral("If there is a wall"))
            .text(QStringLiteral("Pip has a sensor on its nose that can see a wall right in "
                                 "front."))
            .picture(QStringLiteral("wall.png"), SampleArt::grid(walled, 2),
                     QStringLiteral("A wall ahead: Pip has to turn."))
            .text(QStringLiteral("The <b>if wall</b> block asks a question. The blocks inside "
                                 "only run when the answer is yes."))
            .picture(QStringLiteral("if_blocks.png"),
                     SampleArt::blocks({QStringLiteral("repeat 4"), QStringLiteral("if wall"),
                                        QStringLiteral("turn left"), QStringLiteral("end"),
                                        QStringLiteral("move 1"), QStringLiteral("end")}),
                     QStringLiteral("Turn only when a wall is in the way."))
            .code(QStringLiteral("repeat 4\n    if wall\n        turn left\n    end\n    move 1\n"
                                 "end"))
            .quiz(QStringLiteral("What does Pip do at <b>if wall</b> when there is no wall "
                                 "ahead?"),
                  {QStringLiteral("Skips the blocks inside"), QStringLiteral("Stops for ever"),
                   QStringLiteral("Turns left anyway")},
                  QLatin1Char('A'), QStringLiteral("No wall means the answer is no, so the "
                                                   "inside is skipped."));
        sensing.classes.append(make(QStringLiteral("If_There_Is_a_Wall"),
                                    QStringLiteral("Pip looks before it walks."), l));
    }
    {
        // The order of these colours is lesson content, not decoration. It has to follow the light
        // blocks in the code below, and the second quiz asks what comes after green and expects B,
        // "Blue". The list feeds both the lesson's animation and the smaller one in that quiz.
        const QVector<QColor> rgb = {QColor(230, 40, 40), QColor(40, 200, 60), QColor(40, 90, 230)};
        SampleLesson l;
        // Three light blocks run three times, so the first quiz expects 9; the wrong option 6 is
        // what adding 3 and 3 would give. Only the second quiz has art, because it is answered by
        // watching, and it uses its own file name and a size of 240 by 200.
        l.h1(QStringLiteral("Pip's lamp"))
            .text(QStringLiteral("Pip has a lamp on top. The <b>light</b> block switches it to a "
                                 "colour."))
            .gif(QStringLiteral("lamp.gif"), SampleArt::blinkingLamp(rgb),
                 QStringLiteral("Red, green, blue, and again."))
            .code(QStringLiteral("repeat 3\n    light red\n    light green\n    light blue\nend"))
            .text(QStringLiteral("Inside the repeat there are three light blocks, and the repeat "
                                 "runs three times."))
            .quiz(QStringLiteral("How many times does the lamp change colour?"),
                  {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("9")},
                  QLatin1Char('C'), QStringLiteral("Three blocks, three times: nine changes."))
            .quiz(QStringLiteral("Watch the lamp. Which colour comes after green?"),
                  {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Yellow")},
                  QLatin1Char('B'), QStringLiteral("The blocks go red, green, blue."),
                  QStringLiteral("lamp_quiz.gif"), SampleArt::blinkingLamp(rgb, QSize(240, 200)));
        sensing.classes.append(make(QStringLiteral("Light_Sensor"),
                                    QStringLiteral("Colours on command."), l, true, false));
    }
    s.parts.append(sensing);
    return s;
}

} // namespace SampleContent
