/*
 * Plays the user for the program under test. Each interaction that needs an answer is first logged
 * in shown_ and then calls take, which removes the front of the queue if it is of the fitting
 * type. If it is not, the test is marked as failed but the program runs on, so the caller gets a
 * harmless default, mostly a cancel. The log therefore also holds the interaction that failed.
 */
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/text_format.h"

namespace q4::testing {

ScriptedUi& ScriptedUi::answer(MessageAnswer a) {
  queue_.emplace_back(a);
  return *this;
}
ScriptedUi& ScriptedUi::acceptProposedFile() {
  // The name is left empty because the proposal is known only once the dialog is shown; fileAnswer
  // then puts in the request's initialName.
  queue_.emplace_back(FileAnswer{std::nullopt, true});
  return *this;
}

ScriptedUi& ScriptedUi::answerFile(std::optional<FilePath> name) {
  queue_.emplace_back(FileAnswer{std::move(name)});
  return *this;
}
ScriptedUi& ScriptedUi::answerFile(std::string name) { return answerFile(FilePath::fromNative(std::move(name))); }
ScriptedUi& ScriptedUi::answerInput(std::optional<std::string> text) {
  queue_.emplace_back(InputAnswer{std::move(text)});
  return *this;
}
ScriptedUi& ScriptedUi::answerDialog(DialogAnswer fill) {
  queue_.emplace_back(std::move(fill));
  return *this;
}

std::vector<std::string> ScriptedUi::messages() const {
  std::vector<std::string> out;
  for (const auto& s : shown_)
    if (s.kind == Shown::Kind::message) out.push_back(s.text);
  return out;
}

// The pointer leads into shown_ and is good only until the next interaction or clear.
const Shown* ScriptedUi::lastMessage() const {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
    if (it->kind == Shown::Kind::message) return &*it;
  return nullptr;
}

// An answer of the wrong type stays at the front of the queue. If a file answer waits there and a
// message box comes, the box fails the test and the next file dialog still gets its answer.
template <class T>
std::optional<T> ScriptedUi::take(const char* what, const std::string& detail) {
  if (queue_.empty()) {
    ADD_FAILURE() << "unexpected " << what << ": " << detail;
    return std::nullopt;
  }
  if (!std::holds_alternative<T>(queue_.front())) {
    ADD_FAILURE() << "script expected another interaction, got " << what << ": " << detail;
    return std::nullopt;
  }
  // Copied out before pop_front destroys the element.
  T a = std::get<T>(queue_.front());
  queue_.pop_front();
  return a;
}

std::string heldMessageText(const MessageBoxSpec& request) {
  return request.name ? insertName(request.text, request.name->heldName()) : request.text;
}

MessageAnswer ScriptedUi::messageBox(const MessageBoxSpec& request) {
  shown_.push_back({Shown::Kind::message, heldMessageText(request), request.caption, request.icon, request.buttons, 0,
                    request.helpContext, ""});
  auto a = take<MessageAnswer>("message box", request.caption + " | " + heldMessageText(request));
  if (a) return *a;
  // A box with nothing but an OK button cannot be cancelled, so its default is ok.
  return request.buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::cancel;
}

std::optional<FilePath> ScriptedUi::fileAnswer(Shown::Kind kind, const FileDialogSpec& request) {
  shown_.push_back({kind, request.title, "", MessageIcon::none, MessageButtons::ok, 0, 0,
                    request.initialName.native()});
  auto a = take<FileAnswer>(kind == Shown::Kind::openFile ? "file-open dialog" : "file-save dialog", request.title);
  if (a && a->asProposed) return request.initialName;
  // A missing answer and a scripted cancel both come out as nullopt; only the missing one has
  // failed the test.
  return a ? a->name : std::nullopt;
}

std::optional<FilePath> ScriptedUi::openFileName(const FileDialogSpec& request) {
  return fileAnswer(Shown::Kind::openFile, request);
}

std::optional<FilePath> ScriptedUi::saveFileName(const FileDialogSpec& request) {
  return fileAnswer(Shown::Kind::saveFile, request);
}

// On cancel or a missing answer value keeps what the caller had in it.
bool ScriptedUi::inputLine(const InputLineSpec& request, std::string& value) {
  shown_.push_back({Shown::Kind::input, request.prompt, request.caption, MessageIcon::none, MessageButtons::ok, 0, 0, ""});
  auto a = take<InputAnswer>("input line", request.caption + " | " + request.prompt);
  if (!a || !a->text) return false;
  value = *a->text;
  return true;
}

int ScriptedUi::showDialog(DialogData& dialog) {
  shown_.push_back({Shown::Kind::dialog, "", "", MessageIcon::none, MessageButtons::ok, dialog.dialogId(), 0, ""});
  auto a = take<DialogAnswer>("dialog", std::to_string(dialog.dialogId()));
  if (!a) return kDialogCancel;
  // The scripted function works on the program's own dialog data, and its result is the button.
  // Its entry has already left the queue, so interactions it sets off take the answers after it.
  return (*a)(dialog);
}

void ScriptedUi::beep() {
  shown_.push_back({Shown::Kind::beep, "", "", MessageIcon::none, MessageButtons::ok, 0, 0, ""});
}

Pointer ScriptedUi::setPointer(Pointer pointer) {
  // Counts requests, not changes: setting the hourglass twice in a row adds 2.
  if (pointer == Pointer::hourglass) ++hourglassCount_;
  Pointer previous = pointer_;
  pointer_ = pointer;
  return previous;
}

}  // namespace q4::testing
