// SPDX-License-Identifier: MIT
// What assistive tools say for the controls whose labels do not say it.
#include "frontend/speech_texts.h"

#include "storage/catalogue.h"
#include "storage/inifile.h"

namespace frontend {

SpeechTexts DefaultSpeechTexts() {
  SpeechTexts texts;
  for (std::size_t i = 0; i < kSpeechTextCount; ++i) texts[i] = kSpeechTexts[i].defaultText;
  return texts;
}

SpeechTexts LookupSpeechTexts(storage::CIniFile& language) {
  SpeechTexts texts;
  for (std::size_t i = 0; i < kSpeechTextCount; ++i)
    texts[i] = storage::LookupText(language, kSpeechTexts[i].key, kSpeechTexts[i].defaultText);
  return texts;
}

}  // namespace frontend
