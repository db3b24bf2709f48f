#include <gtest/gtest.h>

#include "lang/LanguageTexts.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

TEST(LanguageTexts, MissingKeysYieldTheirDefaults) {
  test::ScratchFolder scratch;
  const std::string path =
      scratch.Write("Nederlands.lan",
                    "[interface]\n2=Bestand\n[interactive]\n183=Fatale fout\n"
                    "[tips]\n1=Tip <br>met opmaak\n[information]\n51=beyond the range\n");
  auto texts = LanguageTexts::Load(path);
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->Intf(2), "Bestand");
  EXPECT_EQ(texts->Intf(1), "intf[1]");
  EXPECT_EQ(texts->Iact(183), "Fatale fout");
  EXPECT_EQ(texts->Iact(300), "iact[300]");
  EXPECT_EQ(texts->Tips(1), "Tip <br>met opmaak");
  EXPECT_EQ(texts->Info(50), "info[50]");
  EXPECT_EQ(texts->Info(51), "");  // outside the section's keys
}

TEST(LanguageTexts, BuiltinEnglishWritesOutAndReadsBack) {
  const LanguageTexts& english = LanguageTexts::BuiltinEnglish();
  EXPECT_EQ(english.Iact(43), "Double bricks detected (");
  test::ScratchFolder scratch;
  const std::string path = scratch.Write("English.lan", english.ToLanFile());
  auto back = LanguageTexts::Load(path);
  ASSERT_TRUE(back);
  for (int key = 1; key <= kInteractiveTexts; ++key) EXPECT_EQ(back->Iact(key), english.Iact(key)) << key;
}

}  // namespace
}  // namespace tessellora
