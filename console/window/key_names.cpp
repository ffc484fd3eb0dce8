/*
 * Puts keys into words and runs a whole terminal text through the key reader in one go, recoding
 * it to code page 866, reading it, then letting the reader's wait run out so that nothing stays
 * held.
 */
#include "key_names.h"

#include "cp866.h"

std::string NameOfKey(const Key& key)
{
    switch (key.name) {
    case KeyName::Text:
        // Tab and Ctrl-Z come as Text, since the line holds them, so they need names here before
        // the recoding would give them back raw.
        if (key.byte == '\t')
            return "Tab";
        if (key.byte == '\x1a')
            return "Ctrl+Z";
        return Cp866ToUtf8(std::string_view(&key.byte, 1));
    case KeyName::Control:
        // Flipping bit 0x40 turns a control character into its letter: 0x03 becomes 0x43, 'C'.
        return std::string("Ctrl+") + static_cast<char>(key.byte ^ 0x40);
    case KeyName::Enter:
        return "Enter";
    case KeyName::Backspace:
        return "Backspace";
    case KeyName::Delete:
        return "Delete";
    case KeyName::Left:
        return "Left";
    case KeyName::Right:
        return "Right";
    case KeyName::Home:
        return "Home";
    case KeyName::End:
        return "End";
    case KeyName::Insert:
        return "Insert";
    case KeyName::Escape:
        return "Esc";
    case KeyName::Up:
        return "Up";
    case KeyName::Down:
        return "Down";
    case KeyName::WordLeft:
        return "Ctrl+Left";
    case KeyName::WordRight:
        return "Ctrl+Right";
    case KeyName::LineStart:
        return "Ctrl+Home";
    case KeyName::LineEnd:
        return "Ctrl+End";
    case KeyName::F1:
        return "F1";
    case KeyName::F2:
        return "F2";
    case KeyName::F3:
        return "F3";
    case KeyName::F4:
        return "F4";
    case KeyName::F5:
        return "F5";
    case KeyName::F6:
        return "F6";
    case KeyName::F8:
        return "F8";
    }
    return {};
}

std::vector<Key> KeysOfText(std::string_view utf8)
{
    const Utf8Recoded recoded = Utf8ToCp866(utf8);
    KeysRead read = ReadKeys({}, recoded.cp866, 0);
    // The read was at 0, so a lone ESC held then is due at exactly kEscapeWaitMs and comes out as
    // Esc.
    KeysRead waited = WaitedKeys(std::move(read.reader), kEscapeWaitMs);
    read.keys.insert(read.keys.end(), waited.keys.begin(), waited.keys.end());
    return read.keys;
}
