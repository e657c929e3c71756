// The order in which the check names the cause of a failed load, for causes this machine cannot
// produce (a processor without SSE2, a folder path too long to create, a failure of the front's
// own), and words for every loader error.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>

#include "check/load_verdict.h"
#include "plumbing/error_text.h"
#include "run_check.h"

namespace voxgate_setup {
namespace {

// Facts for a front that failed with ERROR_DLL_INIT_FAILED (1114) while its engine lies readable
// beside it as a 32-bit DLL; each verdict case changes one or two of these facts.
LoadFacts engine_in_place() {
  LoadFacts facts;
  facts.front_path = L"C:\\app\\speechif.dll";
  facts.front_error = ERROR_DLL_INIT_FAILED;
  facts.engine.path = L"C:\\app\\voxgate2.dll";
  // "C:\app\" is 7 characters, the closing backslash counted.
  facts.engine.folder_length = 7;
  facts.engine.file.exists = true;
  facts.engine.file.readable = true;
  facts.engine.file.image.kind = ImageKind::kDll32;
  return facts;
}

struct VerdictCase {
  const char* name;
  void (*change)(LoadFacts*);
  const wchar_t* expected;  // the start of the explanation
};

// Cases in the order of the causes: a missing SSE2 is named even when the engine is also gone; the
// engine loading alone (error 0) puts the blame on the front; its own 1114 puts it on the engine.
const VerdictCase kVerdicts[] = {
    {"processor without SSE2 comes before a missing engine",
     [](LoadFacts* f) {
       f->processor_has_sse2 = false;
       f->engine.file.exists = false;
     },
     L"this computer's processor lacks instructions that the front needs (SSE2)"},
    {"folder path too long",
     [](LoadFacts* f) {
       f->engine.path.clear();
       // One character over the 248 limit the cause names; the cleared path leaves only the length
       // to go by.
       f->engine.folder_length = 249;
     },
     L"the front's folder path is 249 characters long, its closing backslash included; the front "
     L"starts only from a folder path of at most 248 characters"},
    {"a library of the front missing", [](LoadFacts* f) { f->front_error = ERROR_MOD_NOT_FOUND; },
     L"Windows would not load the front: a library it needs was not found (error 126)"},
    {"the front's own start-up", [](LoadFacts* f) { f->engine_alone_error = 0; },
     L"the front refused to start (error 1114), although its engine loads by itself"},
    {"engine refuses", [](LoadFacts* f) { f->engine_alone_error = ERROR_DLL_INIT_FAILED; },
     L"the front would not start, because the engine, voxgate2.dll, refused to start (error "
     L"1114)"},
};

TEST(LoadVerdict, NamesTheFirstCauseThatStopsTheFront) {
  for (const VerdictCase& c : kVerdicts) {
    SCOPED_TRACE(c.name);
    LoadFacts facts = engine_in_place();
    c.change(&facts);
    const std::wstring got = why_front_fails(facts).cause;
    // rfind at position 0 is a prefix test: it returns 0 only if got starts with expected.
    EXPECT_EQ(got.rfind(c.expected, 0), 0u)
        << "got: " << check_test::utf8(got)
        << "\nexpected it to start: " << check_test::utf8(c.expected);
  }
}

// Loading the engine alone is tried only when the facts name no other cause: here a missing SSE2
// or a library found missing each rules it out.
TEST(LoadVerdict, EngineIsLoadedAloneOnlyWhenNothingElseExplains) {
  LoadFacts facts = engine_in_place();
  EXPECT_TRUE(engine_alone_worth_trying(facts));
  facts.processor_has_sse2 = false;
  EXPECT_FALSE(engine_alone_worth_trying(facts));
  facts = engine_in_place();
  LibraryFinding missing;
  missing.name = "engcore.dll";
  missing.place = LibraryPlace::kMissing;
  facts.libraries.push_back(missing);
  EXPECT_FALSE(engine_alone_worth_trying(facts));
}

TEST(LoaderErrorText, EveryErrorInWordsWithItsNumber) {
  for (unsigned long error :
       {2ul, 5ul, 8ul, 32ul, 87ul, 126ul, 127ul, 193ul, 216ul, 1114ul, 1455ul}) {
    const std::wstring text = loader_error_text(error);
    const std::wstring number = L" (error " + std::to_wstring(error) + L")";
    // Requires at least 8 characters of words before " (error N)", which also keeps the substr
    // below within the text.
    ASSERT_GE(text.size(), number.size() + 8) << check_test::utf8(text);
    EXPECT_EQ(text.substr(text.size() - number.size()), number) << check_test::utf8(text);
    EXPECT_TRUE(std::iswalpha(text[0])) << "words first: " << check_test::utf8(text);
  }
}

}  // namespace
}  // namespace voxgate_setup
