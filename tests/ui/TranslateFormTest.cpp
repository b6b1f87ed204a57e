/*
 * Covers online translation first as plain text rules, then over a loopback server, and finally
 * inside the translation editor. The rules are encoding, request path, page parsing and address
 * checking, and they need no form. The editor tests share a fixture that swaps the HTTP transport
 * for a fake which holds requests until a test answers them. Dialogs opened by the editor are
 * answered by hooks queued beforehand, in the order in which they will appear.
 */
#include "TranslationFixture.h"
#include "UiEnvironment.h"

#include "common/LoopbackHttpServer.h"
#include "common/RecordingTranscript.h"
#include "engine/SettingScope.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"
#include "foundation/KelUtility.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformHttp.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelOnlineTranslate.h"
#include "ui/KelTextInputDialog.h"
#include "ui/KelTranslateForm.h"
#include "ui/KelTranslationManager.h"

#include <gtest/gtest.h>

#include <memory>

// Online translation: the text and page rules alone ---------------------------

struct EncodeCase {
  const char* Text;
  const char* Encoded;
};

class OnlineTranslateEncoding : public ::testing::TestWithParam<EncodeCase> {};

// Runs once for each text and its expected encoding in the list below.
TEST_P(OnlineTranslateEncoding, EncodesAsAFormValue) {
  EXPECT_EQ(TklOnlineTranslate::EncodeFormValue(GetParam().Text), GetParam().Encoded);
}

// A space becomes a plus, and a literal plus must therefore be escaped as %2b. Escapes work on
// bytes with lower-case digits: the two UTF-8 bytes C3 A9 of one letter give %c3%a9. The marks in
// "!$'()*-.@_" pass unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, OnlineTranslateEncoding,
                         ::testing::Values(EncodeCase{"Open file", "Open+file"}, EncodeCase{"\xC3\xA9", "%c3%a9"},
                                           EncodeCase{"!$'()*-.@_", "!$'()*-.@_"}, EncodeCase{"Zz09", "Zz09"},
                                           EncodeCase{"a&b=c/d", "a%26b%3dc%2fd"}, EncodeCase{"+%", "%2b%25"},
                                           EncodeCase{"\r\n", "%0d%0a"}, EncodeCase{"", ""}));

TEST(OnlineTranslate, TheRequestNamesTheTextAndThePair) {
  // Pair 0 is English to French. The bar between the codes is written as %7C in upper case, unlike
  // the lower-case escapes of the text.
  EXPECT_EQ(TklOnlineTranslate::RequestPath("Open file", 0), "/translate_t?text=Open+file&langpair=en%7Cfr");
  // Must have an entry for each of the kPairCount pairs, in the same order, because the loop below
  // indexes it up to that count.
  const char* pairs[] = {"en%7Cfr", "en%7Cde", "en%7Cit", "en%7Cja", "en%7Cko", "en%7Cpt", "en%7Ces"};
  for (int i = 0; i < TklOnlineTranslate::kPairCount; ++i) EXPECT_EQ(TklOnlineTranslate::PairText(i), pairs[i]);
  // The valid indexes are 0 to 6; one step outside on either side gives an empty text.
  EXPECT_EQ(TklOnlineTranslate::PairText(-1), "");
  EXPECT_EQ(TklOnlineTranslate::PairText(7), "");
}

// The page is a std::string, not a const char*, because the cases join it together around kMarker.
struct PageCase {
  const char* Name;
  std::string Page;
  std::string Result;
};

class OnlineTranslatePages : public ::testing::TestWithParam<PageCase> {};

TEST_P(OnlineTranslatePages, TakesTheTextAfterTheMarker) {
  EXPECT_EQ(TklOnlineTranslate::ExtractResult(GetParam().Page), GetParam().Result);
}

namespace {
// Ends right after the equals sign, so the colour that follows can be anything. The result starts
// after the next closing bracket of the tag.
const std::string kMarker = "onmouseout=\"this.style.backgroundColor=";
}  // namespace

// In "Found" the marker is followed by the colour, then the bracket that ends the tag; the text
// runs from there to the closing span. If the marker, the bracket or the closing span is missing,
// the result is empty. Control characters are dropped and not replaced by spaces, so "Ouv\r\nrir"
// joins up to "Ouvrir".
INSTANTIATE_TEST_SUITE_P(
    Pages, OnlineTranslatePages,
    ::testing::Values(
        PageCase{"Found", "<div><span title=x " + kMarker + "'#fff'\">Ouvrir le fichier</span></div>", "Ouvrir le fichier"},
        PageCase{"FirstMarkerWins", "<span " + kMarker + "1\">un</span><span " + kMarker + "2\">deux</span>", "un"},
        PageCase{"NoMarker", "<span>Ouvrir</span>", ""},
        PageCase{"HalfAMarker", "<span onmouseout=\"this.style.color='x'\">Ouvrir</span>", ""},
        PageCase{"NoOpeningBracket", "<span " + kMarker + "'#fff'", ""},
        PageCase{"NoClosingSpan", "<span " + kMarker + "'#fff'\">Ouvrir", ""},
        PageCase{"ControlCharactersGo", "<span " + kMarker + "0\">Ouv\r\nrir\t\x01</span>", "Ouvrir"},
        PageCase{"TextOnly", "<span " + kMarker + "0\">../../etc/passwd; rm -rf</span>", "../../etc/passwd; rm -rf"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OnlineTranslate, ALongResultIsCutAtACharacterBoundary) {
  std::string many;
  // 3000 letters of two bytes each make 6000 bytes, more than the limit lets through.
  for (int i = 0; i < 3000; ++i) many += "\xC3\xA9";
  const std::string result = TklOnlineTranslate::ExtractResult("<span " + kMarker + "0\">" + many + "</span>");
  EXPECT_EQ(result.size(), TklOnlineTranslate::kMaxResultBytes);
  EXPECT_EQ(result, many.substr(0, TklOnlineTranslate::kMaxResultBytes));
  // One leading byte moves the two-byte letters to odd offsets. The limit now falls in the middle
  // of a letter, which is dropped whole, so the result is one byte shorter than the limit.
  const std::string odd = "x" + many;
  EXPECT_EQ(TklOnlineTranslate::CleanResult(odd).size(), TklOnlineTranslate::kMaxResultBytes - 1);
}

TEST(OnlineTranslate, TheAddressSettingIsSchemeAndHost) {
  struct AddressCase {
    const char* Setting;
    const char* Address;
  };
  // Spaces around the setting and one closing slash are removed, and a bare host gets https. A
  // given http scheme and port are kept. A path, a query, a user name or another scheme makes the
  // whole setting count as empty.
  for (const AddressCase& c : {AddressCase{"", ""}, AddressCase{"   ", ""},
                               AddressCase{"translate.example", "https://translate.example"},
                               AddressCase{" translate.example/ ", "https://translate.example"},
                               AddressCase{"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
                               AddressCase{"https://translate.example/translate", ""},
                               AddressCase{"https://translate.example?q=1", ""}, AddressCase{"ftp://translate.example", ""},
                               AddressCase{"user@translate.example", ""}, AddressCase{"file:///tmp", ""}})
    EXPECT_EQ(TklOnlineTranslate::NormalizeAddress(c.Setting), c.Address) << c.Setting;
}

TEST(OnlineTranslate, AsksTheLocalPageAndTakesItsMarkedText) {
  // The canned page holds a line break before the closing span, which must be gone from the
  // result.
  LoopbackHttpServer server(LoopbackHttpServer::Response(
      "200 OK", "<html><span id=r " + kMarker + "'#ebeff9'\">Ouvrir le caf\xC3\xA9\n</span></html>"));
  ASSERT_NE(TklOnlineTranslate::AddressSetting(), nullptr);
  // Points the service at the local server, so the request goes nowhere else.
  SettingScope<TklStringGlobalVariable, std::string> address("Online Translation Address", server.Address());
  ASSERT_EQ(TklOnlineTranslate::ServiceAddress(), server.Address());
  TklPlatformHttpClient client(nullptr);
  bool ok = false;
  std::string result;
  std::string reason;
  // The reply comes through the event loop, so the callback has to quit the loop for the wait to
  // end.
  WaitForLoopbackReply([&](QEventLoop& loop) {
    // True only says that a request was started; the answer itself arrives later in the callback.
    // Pair 1 asks for German, though the canned page answers in French whatever is asked.
    EXPECT_TRUE(TklOnlineTranslate::Translate(client, "Open caf\xC3\xA9!", 1,
                                              [&](bool answered, const std::string& text, const std::string& why) {
                                                ok = answered;
                                                result = text;
                                                reason = why;
                                                loop.quit();
                                              }));
  });
  // Qt sends percent escapes with upper-case digits, the same escapes.
  EXPECT_EQ(server.RequestLine, "GET /translate_t?text=Open+caf%C3%A9!&langpair=en%7Cde HTTP/1.1");
  // The reason is printed with a failure, since it tells why no answer was taken.
  EXPECT_TRUE(ok) << reason;
  EXPECT_EQ(result, "Ouvrir le caf\xC3\xA9");
  // Without an address nothing is asked.
  address.Set("");
  // False means that the callback is not to be expected, and the client must not be left busy.
  EXPECT_FALSE(TklOnlineTranslate::Translate(client, "Open", 1, [](bool, const std::string&, const std::string&) {}));
  EXPECT_FALSE(client.Busy());
}

// The editor -------------------------------------------------------------------

namespace {

// Set to zero in the fixture's SetUp, so the counts in the tests start from there.
int translateFormBeeps = 0;
void CountTranslateFormBeep() { ++translateFormBeeps; }

}  // namespace

// Holds each request until the test answers it.
class FakeHttpTransport : public TklHttpTransport {
 public:
  // One recorded request. Done is kept so that the test decides when the answer comes, and Alive
  // is shared with the Request object to show whether its holder still has it.
  struct Call {
    std::string Url;
    int Timeout = 0;
    std::size_t MaxBytes = 0;
    TklHttpDone Done;
    std::shared_ptr<bool> Alive;
  };
  class Request : public TklHttpRequest {
   public:
    explicit Request(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    // Dropping the handle is how a caller gives up a request. The shared flag outlives the handle,
    // so the record can still be asked afterwards.
    ~Request() override { *alive_ = false; }

   private:
    std::shared_ptr<bool> alive_;
  };

  // Starts nothing: it records the arguments and returns a handle that the caller owns.
  std::unique_ptr<TklHttpRequest> Get(const std::string& url, int timeout, std::size_t maxBytes,
                                      TklHttpDone done) override {
    auto alive = std::make_shared<bool>(true);
    Calls.push_back({url, timeout, maxBytes, std::move(done), alive});
    return std::make_unique<Request>(alive);
  }
  // Answers the latest request only, so at least one must have been made. If its handle is already
  // gone, the callback is skipped, because whatever it refers to may be gone too.
  void Answer(const TklHttpReply& reply) {
    Call& call = Calls.back();
    if (*call.Alive) call.Done(reply);
  }
  std::vector<Call> Calls;
};

namespace {

// A successful page reply; the error fields keep their defaults, so only the body decides whether
// a result is found.
TklHttpReply PageReply(const std::string& body) {
  TklHttpReply reply;
  reply.Status = 200;
  reply.Body = body;
  return reply;
}

// Answers the next message box with its button and keeps its text.
void CaptureNextMessage(std::string& message, int key = KeyEscape) {
  // The message is captured by reference and filled when the box appears, so the caller's string
  // must live until then. The key is copied because this function has returned by that time.
  TklPlatformModalDriver::DriveNextForm([&message, key](TklPlatformForm& form) {
    message = dynamic_cast<TklMessageForm&>(form).ClipboardText();
    form.SendKey(key);
  });
}

void EnterNextFileName(const std::string& name) {
  // Name is captured by value: the hook runs after this function has returned, when the reference
  // may no longer be valid.
  TklPlatformModalDriver::DriveNextFileDialog([name](TklPlatformFileDialog& dialog) {
    dialog.EnterFileName(name);
    dialog.PressOk();
  });
}

void EnterNextLanguageName(const std::string& name) {
  // This uses the same queue as the message boxes, so it must be queued in the order in which the
  // forms will appear. File dialogs have a queue of their own.
  TklPlatformModalDriver::DriveNextForm([name](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TTextInputDlg&>(form);
    dialog.SetInputText(name);
    dialog.OKButton->Click();
  });
}

// Gives the row of a dialog path in the list, or -1 when it is not there, so callers check the
// result before they select with it.
int IndexOfEntry(const TklTranslateForm& form, const std::string& path) {
  for (int i = 0; i < form.DialogListBox->Count(); ++i)
    if (form.DialogListBox->Item(i) == path) return i;
  return -1;
}

}  // namespace

// Keeps one editor open beside the test, with beeps counted, requests held by the fake transport
// and no online address. A test that releases the editor must put a new one in form_, because
// TearDown releases whatever is there.
class TranslateFormTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    translateFormBeeps = 0;
    TklUtility::SetBeepHook(&CountTranslateFormBeep);
    TklPlatformHttpClient::SetTransport(&transport_);
    // Emptied before the form is created, because whether the Translate button is enabled follows
    // from the address at creation.
    TklOnlineTranslate::AddressSetting()->SetValue("");
    form_ = TklMessengerForm::Create<TklTranslateForm>(nullptr);
  }
  void TearDown() override {
    // The form goes first, while the transport is still installed, so a request it holds is
    // dropped in good order.
    TklMessengerForm::ReleaseForm(form_);
    RunEventLoopOnce();
    // The transport is a member of the fixture, so the client must let go of its address before
    // the fixture is destroyed.
    TklPlatformHttpClient::SetTransport(nullptr);
    TklOnlineTranslate::AddressSetting()->SetValue("");
    TklUtility::SetBeepHook(nullptr);
    TklPlatformModalDriver::Clear();
    TranslationTest::TearDown();
  }
  static TklTranslationManager& Manager() { return *TklTranslationManager::Instance(); }
  void SelectGlobal(const std::string& key) {
    for (int i = 0; i < form_->GlobalTextListBox->Count(); ++i)
      if (form_->GlobalTextOfItem(i)->GetKey() == key) {
        form_->GlobalTextListBox->SetItemIndex(i);
        // Called explicitly after the selection, so that the edits hold the text of the chosen
        // item.
        form_->ShowGlobalText();
        return;
      }
    // Reached when no item has the key. It fails the test but returns only from this helper.
    FAIL() << key;
  }
  FakeHttpTransport transport_;
  TklTranslateForm* form_ = nullptr;
};

TEST_F(TranslateFormTest, TheCaptionNamesTheLanguageAndTheListsHoldEveryText) {
  EXPECT_EQ(form_->Caption(), std::string("Translate Program") + " [" + "English (Default)" + "]");
  EXPECT_EQ(form_->PageControl1->ActivePage(), form_->GlobalTabSheet);
  EXPECT_TRUE(form_->TranslatedToolButton->Down());
  EXPECT_FALSE(form_->NativeToolButton->Down());
  // The rows match the manager's entries index for index, which lets the other tests use a row
  // number with EntryOfItem.
  ASSERT_EQ(form_->DialogListBox->Count(), Manager().DialogCount());
  for (int i = 0; i < Manager().DialogCount(); ++i) {
    EXPECT_EQ(form_->DialogListBox->Item(i), Manager().DialogAt(i)->GetPath());
    EXPECT_EQ(form_->EntryOfItem(i), Manager().DialogAt(i));
  }
  EXPECT_NE(IndexOfEntry(*form_, "TTextInputDlg"), -1);
  EXPECT_NE(IndexOfEntry(*form_, "TStartupOptionsForm"), -1);
  // The list count is an int, so it is cast to compare with the unsigned count of texts.
  ASSERT_EQ(static_cast<std::size_t>(form_->GlobalTextListBox->Count()), TklBaseText::GlobalTextCount());
  for (const char* key : {"TRANSLATE_PROGRAM_STR", "CREATE_TRANSLATE_STR", "TRANSLATE_WIZARD_STR", "TRANSLATE_STR",
                          "FAILED_TO_LOAD_FILE_STR", "STARTUP_OPTIONS_STR"})
    EXPECT_NE(TklGlobalText::Find(key), nullptr) << key;
  EXPECT_EQ(TklGlobalText::Find("CREATE_TRANSLATE_STR")->GetText(), "Translate Program");
}

TEST_F(TranslateFormTest, EnterUpAndDownInTheGlobalList) {
  SelectGlobal("TRANSLATE_STR");
  // Remembered so that the checks below can show that accepting a text refills the list without
  // losing the selected row.
  const int index = form_->GlobalTextListBox->ItemIndex();
  EXPECT_EQ(form_->NameEdit->Text(), "TRANSLATE_STR");
  EXPECT_EQ(form_->GlobalTranslationEdit->Text(), "Translate");
  // Enter accepts the translation; the list shows it.
  form_->GlobalTranslationEdit->SetText("Oversaet");
  // True means that the key was used up here; false leaves it to the edit's normal handling.
  EXPECT_TRUE(form_->HandleEditKey(form_->GlobalTranslationEdit, KeyReturn));
  EXPECT_EQ(Wording("TRANSLATE_STR"), "Oversaet");
  EXPECT_EQ(form_->GlobalTextListBox->ItemIndex(), index);
  EXPECT_EQ(form_->GlobalTextListBox->Item(index), "Oversaet");
  // The native list shows the English text.
  form_->NativeToolButton->Click();
  // Only the displayed wording changes with the button; the row still stands for the same text.
  EXPECT_EQ(form_->GlobalTextListBox->Item(index), "Translate");
  form_->TranslatedToolButton->Click();
  // An empty translation shows the native text again.
  form_->GlobalTranslationEdit->SetText("");
  form_->HandleEditKey(form_->GlobalTranslationEdit, KeyReturn);
  // The empty translation is not shown as a blank: the lookup falls back to the native wording.
  EXPECT_EQ(Wording("TRANSLATE_STR"), "Translate");

  // Up at the first item beeps and keeps it; Down moves and shows the text.
  form_->GlobalTextListBox->SetItemIndex(0);
  form_->ShowGlobalText();
  // At the end of the list the key still counts as handled, although the selection cannot move.
  EXPECT_TRUE(form_->HandleEditKey(form_->GlobalTranslationEdit, KeyUp));
  EXPECT_EQ(translateFormBeeps, 1);
  EXPECT_EQ(form_->GlobalTextListBox->ItemIndex(), 0);
  EXPECT_TRUE(form_->HandleEditKey(form_->GlobalTranslationEdit, KeyDown));
  EXPECT_EQ(form_->GlobalTextListBox->ItemIndex(), 1);
  // Moving with Down also loads the new item, so the name edit follows the selection.
  EXPECT_EQ(form_->NameEdit->Text(), form_->GlobalTextOfItem(1)->GetKey());
  const int last = form_->GlobalTextListBox->Count() - 1;
  form_->GlobalTextListBox->SetItemIndex(last);
  EXPECT_TRUE(form_->HandleEditKey(form_->GlobalTranslationEdit, KeyDown));
  // The count runs on from the earlier beep at the top: 1 + 1 = 2. The Down that moved added none.
  EXPECT_EQ(translateFormBeeps, 2);
  EXPECT_EQ(form_->GlobalTextListBox->ItemIndex(), last);
  // Other keys and other edits are left alone.
  EXPECT_FALSE(form_->HandleEditKey(form_->GlobalTranslationEdit, KeyLeft));
  // Enter is handled only in the translation edits, so the same key in the name edit is refused.
  EXPECT_FALSE(form_->HandleEditKey(form_->NameEdit, KeyReturn));
}

TEST_F(TranslateFormTest, KeysReachTheFocusedEditOfTheShownEditor) {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& editor = dynamic_cast<TklTranslateForm&>(form);
    editor.GlobalTextListBox->SetItemIndex(0);
    editor.ShowGlobalText();
    // SendKey goes to the form, so the edit has to be the active control for the key to reach its
    // handler.
    editor.SetActiveControl(editor.GlobalTranslationEdit);
    editor.SendKey(KeyDown);
    // Down moves the list's selection while the focus stays in the edit, so the next translation
    // can be typed at once.
    EXPECT_EQ(editor.ActiveControl(), editor.GlobalTranslationEdit);
    EXPECT_EQ(editor.GlobalTextListBox->ItemIndex(), 1);
    editor.OKButton->Click();
  });
  TklTranslateForm::Execute();
  // An empty queue shows that the hook ran; without it, the checks inside could have been skipped
  // unnoticed.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(TranslateFormTest, AFormsTextsAreListedAndShownTranslated) {
  const int entry = IndexOfEntry(*form_, "TSampleOptionsForm");
  ASSERT_GE(entry, 0);
  form_->PageControl1->SetActivePage(form_->FormsTabSheet);
  form_->DialogListBox->SetItemIndex(entry);
  // Fills the text list for the selected form, so it has to come after the selection.
  form_->RefreshFormTexts();
  std::vector<TklBaseText*> texts;
  // Asks the entry itself for its texts, so the expected count keeps up with changes to the form.
  form_->EntryOfItem(entry)->AddTextsTo(texts);
  ASSERT_EQ(form_->DialogTextListBox->Count(), static_cast<int>(texts.size()));
  int ok = -1;
  // Looks the row up by key rather than assume a position in the list.
  for (int i = 0; i < form_->DialogTextListBox->Count(); ++i)
    if (form_->FormTextOfItem(i)->GetKey() == "TSampleOptionsForm.OKButton.Caption") ok = i;
  ASSERT_GE(ok, 0);
  form_->DialogTextListBox->SetItemIndex(ok);
  form_->ShowFormText();
  form_->TranslationEdit->SetText("Gut");
  // The forms page has its own translation edit, and Enter there accepts the text in the same way
  // as on the global page.
  form_->HandleEditKey(form_->TranslationEdit, KeyReturn);
  EXPECT_EQ(form_->DialogTextListBox->Item(ok), "Gut");
  EXPECT_EQ(form_->DialogTextListBox->ItemIndex(), ok);

  // The displayed form carries the translation; deactivating closes it.
  form_->DisplayFormToolButton->Click();
  // The cast gives null both when nothing is displayed and when the form is of another class, and
  // the next check stops the test then.
  auto* shown = dynamic_cast<TSampleOptionsForm*>(form_->DisplayForm());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Visible());
  EXPECT_EQ(shown->OKButton->Caption(), "Gut");
  TklPlatformEventArgs args;
  // Calls the handler directly, so the test does not depend on the window system moving the focus.
  // The shown pointer must not be used after this.
  form_->DisplayFormDeactivate(shown, args);
  EXPECT_EQ(form_->DisplayForm(), nullptr);
  RunEventLoopOnce();
}

TEST_F(TranslateFormTest, RenamingReachesTheCaptionOnlyWhenSavedUnderAFile) {
  WriteFile(folder_.Path() / "Deutsch.lgu", LanguageFileText("Deutsch", {}));
  Manager().FindLanguageFilesIn(folder_.Path().string());
  // Kept to show later that a name which is only pending leaves the caption alone.
  const std::string caption = form_->Caption();
  // Another language's name is refused.
  std::string message;
  // Two forms follow one another: the name prompt, then the refusal. The hooks are queued in that
  // order.
  EnterNextLanguageName("Deutsch");
  CaptureNextMessage(message);
  EXPECT_FALSE(form_->AskLanguageName());
  EXPECT_NE(message.find("Language already exists"), std::string::npos) << message;
  EXPECT_EQ(form_->PendingName(), "");
  // A new name waits for the save.
  EnterNextLanguageName("Dansk");
  form_->RenameToolButton->Click();
  EXPECT_EQ(form_->PendingName(), "Dansk");
  EXPECT_EQ(form_->Caption(), caption);
  const auto file = folder_.Path() / "Dansk.lgu";
  EnterNextFileName(file.string());
  // Only a file name is prepared here, since the name is already pending from the rename.
  form_->SaveAsToolButton->Click();
  EXPECT_EQ(form_->Caption(), "Translate Program [Dansk]");
  // The save uses up the pending name, so a later save does not apply it again.
  EXPECT_EQ(form_->PendingName(), "");
  // Checks the file itself, including its CRLF line ending, and not just what the editor shows.
  EXPECT_NE(ReadFile(file).find("Language = 'Dansk'\r\n"), std::string::npos);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
}

TEST_F(TranslateFormTest, SavingWithoutALanguageOffersASaveAsFile) {
  ASSERT_EQ(Manager().CurrentLanguage(), nullptr);
  const auto file = folder_.Path() / "Norsk.lgu";
  // With no current language, Save first asks for a name and then for a file, so both answers are
  // ready before the click.
  EnterNextLanguageName("Norsk");
  EnterNextFileName(file.string());
  form_->SaveToolButton->Click();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Manager().CurrentLanguageName(), "Norsk");
  // With a language: asked first, then written to its own file.
  std::filesystem::remove(file);
  std::string question;
  TklPlatformModalDriver::DriveNextForm([&question](TklPlatformForm& form) {
    question = dynamic_cast<TklMessageForm&>(form).ClipboardText();
    // The button is found by its component name, so the test does not depend on the caption's
    // wording.
    dynamic_cast<TklPlatformButton*>(form.FindComponent("Yes"))->Click();
  });
  form_->SaveToolButton->Click();
  EXPECT_NE(question.find("Overwrite <Norsk> language"), std::string::npos) << question;
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(TranslateFormTest, AFailedSaveSaysWhyInTheMessageAndTheTranscriptAndKeepsTheFile) {
  // In place before the first save, so that it receives the failure text.
  RecordingTranscript transcript;
  // Save As to a name under a regular file: no folder can be there.
  const auto plain = folder_.Path() / "plain";
  // A regular file cannot hold other files, so writing to a path below it fails whatever the
  // user's rights are.
  WriteFile(plain, "kept");
  const auto under = plain / "Norsk.lgu";
  std::string message;
  EnterNextLanguageName("Norsk");
  EnterNextFileName(under.string());
  CaptureNextMessage(message);
  form_->SaveAsToolButton->Click();
  // The system's own wording is fetched through the error code, so the expected text fits the
  // platform the test runs on.
  const std::string why = "Failed to save file <" + under.string() + ">\nCannot write \"" + under.string() +
                          "\": " + std::make_error_code(std::errc::not_a_directory).message() + ".";
  EXPECT_NE(message.find(why), std::string::npos) << message;
  // The message box needs only to contain the reason, but the transcript must hold exactly this
  // one line.
  EXPECT_EQ(transcript.Text(), why + "\n");
  EXPECT_EQ(ReadFile(plain), "kept");
  // A failed save must not make the new name the current language.
  EXPECT_EQ(Manager().CurrentLanguage(), nullptr);
  // Save over a language file that has become a folder since it was found.
  const auto file = folder_.Path() / "Dansk.lgu";
  WriteFile(file, LanguageFileText("Dansk", {}));
  Manager().FindLanguageFilesIn(folder_.Path().string());
  ASSERT_TRUE(Manager().SelectLanguageByName("Dansk"));
  // The file is replaced by a folder of the same name after the language was selected, so the path
  // is still known but can no longer be written as a file.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  // Cleared so that the exact comparison below sees the second failure alone.
  transcript.Lines.clear();
  // Answers the question about overwriting; the hook queued after it catches the failure message
  // that follows.
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TklPlatformButton*>(form.FindComponent("Yes"))->Click(); });
  CaptureNextMessage(message);
  form_->SaveToolButton->Click();
  const std::string folderWhy = "Failed to save file <" + file.string() + ">\nCannot write \"" + file.string() +
                                "\": " + std::make_error_code(std::errc::is_a_directory).message() + ".";
  EXPECT_NE(message.find(folderWhy), std::string::npos) << message;
  EXPECT_EQ(transcript.Text(), folderWhy + "\n");
  // The folder stays empty, so the failed save left no partial file behind in it.
  EXPECT_TRUE(std::filesystem::is_empty(file));
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(TranslateFormTest, AFailedLoadNamesTheFileAndKeepsTheTexts) {
  const auto file = folder_.Path() / "Broken.lgu";
  WriteFile(file, "not a language file\r\n");
  SelectGlobal("TRANSLATE_STR");
  // Accepted before the load, to have a changed text that a failed load could spoil.
  form_->GlobalTranslationEdit->SetText("Kept");
  form_->HandleEditKey(form_->GlobalTranslationEdit, KeyReturn);
  std::string message;
  EnterNextFileName(file.string());
  CaptureNextMessage(message);
  form_->LoadToolButton->Click();
  EXPECT_NE(message.find("Failed to load file <" + file.string() + ">"), std::string::npos) << message;
  // The broken file must not reset or replace texts that were already translated.
  EXPECT_EQ(Wording("TRANSLATE_STR"), "Kept");
  EXPECT_EQ(Manager().CurrentLanguage(), nullptr);
  // Cancelling the open dialog does nothing.
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& dialog) { dialog.PressCancel(); });
  form_->LoadToolButton->Click();
  // Cancelling opens no message, and the one queued for the failed load has been used.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(TranslateFormTest, OnlineSuggestionsNeedAnAddressAndArriveAsText) {
  EXPECT_FALSE(form_->TranslateButton->Enabled());
  // A click on the disabled button must not reach the transport at all.
  form_->TranslateButton->Click();
  EXPECT_TRUE(transport_.Calls.empty());

  TklOnlineTranslate::AddressSetting()->SetValue("translate.example");
  // The new address counts only for an editor created after it was set, so the old one is
  // replaced.
  TklMessengerForm::ReleaseForm(form_);
  form_ = TklMessengerForm::Create<TklTranslateForm>(nullptr);
  EXPECT_TRUE(form_->TranslateButton->Enabled());
  SelectGlobal("TRANSLATE_STR");
  form_->GlobalTranslationEdit->SetText("Open file!");
  form_->TranslateButton->Click();
  ASSERT_EQ(transport_.Calls.size(), 1u);
  // The request is built from the text in the edit, not from the stored wording: the space becomes
  // a plus and the exclamation mark stays.
  EXPECT_EQ(transport_.Calls[0].Url, "https://translate.example/translate_t?text=Open+file!&langpair=en%7Cfr");
  EXPECT_EQ(transport_.Calls[0].Timeout, 10000);
  // The page size is capped at 1 << 20 = 1048576 bytes.
  EXPECT_EQ(transport_.Calls[0].MaxBytes, std::size_t{1} << 20);
  // Disabled while the request runs.
  EXPECT_FALSE(form_->TranslateButton->Enabled());
  form_->TranslateButton->Click();
  // The second click was ignored while the first request ran, so there is still only one call.
  EXPECT_EQ(transport_.Calls.size(), 1u);
  transport_.Answer(PageReply("<span " + kMarker + "'#fff'\">Ouvrir\r\nle fichier</span>"));
  // The line break is removed without a space in its place, so "Ouvrir" and "le" run together.
  EXPECT_EQ(form_->GlobalTranslationEdit->Text(), "Ouvrirle fichier");
  EXPECT_TRUE(form_->TranslateButton->Enabled());
  // Accepted with Enter like a typed text.
  form_->HandleEditKey(form_->GlobalTranslationEdit, KeyReturn);
  // The suggestion only filled the edit; it becomes the program's wording with this Enter.
  EXPECT_EQ(Wording("TRANSLATE_STR"), "Ouvrirle fichier");
  RunEventLoopOnce();

  // A failure shows the keyed message and keeps the edit's text.
  struct FailCase {
    const char* Name;
    TklHttpReply Reply;
  };
  TklHttpReply timedOut;
  timedOut.Error = TklHttpError::TimedOut;
  timedOut.ErrorText = "The request timed out";
  // Two kinds of failure take the same path: the transport reports an error, or a page arrives
  // without the marker.
  for (const FailCase& c : {FailCase{"timed out", timedOut}, FailCase{"no result", PageReply("<html></html>")}}) {
    SCOPED_TRACE(c.Name);
    form_->GlobalTranslationEdit->SetText("Close");
    form_->TranslateButton->Click();
    std::string message;
    // Queued before the answer, because the message box opens from within the reply's callback.
    CaptureNextMessage(message);
    transport_.Answer(c.Reply);
    EXPECT_NE(message.find("Online translation failed: "), std::string::npos) << message;
    EXPECT_EQ(form_->GlobalTranslationEdit->Text(), "Close");
    // The button must come back after a failure too, or the next round could not send its request.
    EXPECT_TRUE(form_->TranslateButton->Enabled());
    RunEventLoopOnce();
  }

  // A request still running when the editor goes never calls back.
  form_->TranslateButton->Click();
  TklMessengerForm::ReleaseForm(form_);
  form_ = nullptr;
  RunEventLoopOnce();
  // Releasing the editor destroyed its request handle, which cleared the flag; a late answer would
  // now be skipped.
  EXPECT_FALSE(*transport_.Calls.back().Alive);
  // Gives TearDown a live form to release.
  form_ = TklMessengerForm::Create<TklTranslateForm>(nullptr);
}
