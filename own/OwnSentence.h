#pragma once
// The stored form of one of the family's own sentences: the text as typed, its words, the board
// laid out for it (the same question data the game's 30 questions use), its picture, its voice
// and the reward it plays when built right.
#include <cstdint>
#include <string>
#include <vector>

#include "exercise/QuestionData.h"

namespace tavora {

// The picture frame on the question screen, in stage units: every picture, the game's own or a
// photo, fills it.
constexpr Rect kPictureFrame{168, 56, 620, 300};

struct OwnPicture {
    // One of the game's own pictures by its image name ("scene7", a single subject's name);
    // empty for a photo.
    std::string libraryId;
    // A photo: its encoded PNG or JPEG bytes, already cropped and scaled to the frame.
    std::string photo;
    // What the picture is about, in the picture's own units (0..620 x 0..300): word tiles at home
    // keep off it.
    Rect subject;

    bool isPhoto() const { return libraryId.empty(); }
};

enum class VoiceKind { Recording, SpeechEngine };

struct OwnVoice {
    VoiceKind kind = VoiceKind::SpeechEngine;
    std::string recording;  // Ogg Vorbis bytes of the grown-up saying the sentence
};

// The reward: one of the game's answer animations (1..15), or a surprise drawn at each play.
constexpr int kSurpriseReward = 0;
constexpr int kRewardKinds = 15;

// Why a stored sentence cannot be played; the list shows it, rounds leave the sentence out.
enum class OwnDamage { None, Picture, Voice };

struct OwnSentence {
    std::string id;    // stable while the sentence lives; "" for one not saved yet
    std::string text;  // as typed, e.g. "Max has a red ball."
    // The tiles' words in sentence order, the end mark kept on the last. A word standing twice
    // forms an interchangeable pair, as in the game's own sentences (board.interchangeablePair).
    std::vector<std::string> words;
    // Tiles, slots, home points, the speaker's spot, laid out for the words and the subject.
    QuestionData board;
    // The subject box on the stage, as the board was laid out around it.
    std::vector<Rect> subjects;
    OwnPicture picture;
    OwnVoice voice;
    int reward = kSurpriseReward;
    OwnDamage damage = OwnDamage::None;  // set by the store on loading, never saved

    bool playable() const { return damage == OwnDamage::None; }
};

// The words of a typed sentence: split at spaces, runs of spaces counting as one.
std::vector<std::string> wordsOf(const std::string& text);

// The positions (1-based) of the first word that stands twice; {0, 0} for none.
std::pair<int, int> interchangeablePairOf(const std::vector<std::string>& words);

// What the list shows for a damaged sentence ("" for a sound one): exactly
// "This sentence's picture is missing" or "This sentence's voice is missing".
std::string damageMessage(OwnDamage damage);

}  // namespace tavora
