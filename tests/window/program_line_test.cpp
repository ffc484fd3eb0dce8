// The lines the front hands a program's terminal: whole at any length,
// though the terminal's line discipline keeps 4095 bytes of a line.
#include <gtest/gtest.h>

#include <string>

#include "front.h"

namespace {

std::string ProgramBytes(Front& front)
{
    std::string bytes;
    for (const Piece& piece : front.pieces) {
        if (piece.kind == PieceKind::Program)
            bytes += piece.bytes;
    }
    front.pieces.clear();
    return bytes;
}

// Where the end-of-file character stands in `bytes`.
std::vector<std::size_t> EndsOfFile(const std::string& bytes)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x04')
            at.push_back(i);
    }
    return at;
}

std::string Without(std::string bytes, char c)
{
    std::erase(bytes, c);
    return bytes;
}

TEST(ProgramLine, ALongTypedLineGoesInPiecesTheTerminalKeepsWhole)
{
    Front front = MakeFront(80, false, true);
    const std::string line = std::string(9000, ' ') + "3";
    TakeInput(front, line + "\r", 0);
    const std::string sent = ProgramBytes(front);
    EXPECT_EQ(EndsOfFile(sent), (std::vector<std::size_t>{4000, 8001}));
    EXPECT_EQ(Without(sent, '\x04'), line + "\n");
}

TEST(ProgramLine, APipedLongLineGoesInPiecesTooAndEachLineCountsAfresh)
{
    Front front = MakeFront(80, false, true);
    front.editing = false;
    // 4000 bytes and the line end fit; the next line's count starts at 0.
    const std::string input = std::string(4000, 'a') + "\n" + std::string(4001, 'b') + "\n";
    TakeInput(front, input.substr(0, 3000), 0);
    TakeInput(front, input.substr(3000), 0);
    const std::string sent = ProgramBytes(front);
    EXPECT_EQ(EndsOfFile(sent), (std::vector<std::size_t>{8001}));
    EXPECT_EQ(Without(sent, '\x04'), input);
}

TEST(ProgramLine, AProgramReadingKeyByKeyOrWithoutAnEndOfFileCharacterGetsTheBytesAsTheyAre)
{
    const std::string input(5000, 'x');
    for (bool canonical : {false, true}) {
        Front front = MakeFront(80, false, true);
        front.editing = false;
        front.setting.canonical = canonical;
        if (canonical)
            front.setting.endOfFile = -1;
        TakeInput(front, input, 0);
        EXPECT_EQ(ProgramBytes(front), input) << canonical;
    }
}

TEST(ProgramLine, TheEndOfInputAfterALongLineStillEndsIt)
{
    Front front = MakeFront(80, false, true);
    TakeInput(front, std::string(4500, 'x'), 0);
    TakeEndOfInput(front);
    const std::string sent = ProgramBytes(front);
    // The piece, then the rest ended twice: once to hand it over, once as the end.
    EXPECT_EQ(EndsOfFile(sent), (std::vector<std::size_t>{4000, 4501, 4502}));
}

}  // namespace
