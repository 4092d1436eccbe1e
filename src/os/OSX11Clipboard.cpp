// The hand-over of the clipboard to the desktop's clipboard manager at the program's end,
// as the freedesktop.org clipboard manager convention (SAVE_TARGETS) describes it.
#include "os/OSX11.h"
#include "os/OSX11Xcb.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace OSX11 {

namespace {

// A connection of the program's own beside Qt's, closed when this goes.
struct TDisconnect
{
    void operator()(xcb_connection_t *Connection) const { xcb_disconnect(Connection); }
};
using TConnection = std::unique_ptr<xcb_connection_t, TDisconnect>;

// The text targets the hand-over window answers for, and TARGETS, which lists them. GTK's
// managers ask for the MIME name first.
struct TTextTargets
{
    xcb_atom_t Targets = XCB_ATOM_NONE;
    xcb_atom_t Utf8String = XCB_ATOM_NONE;
    xcb_atom_t Text = XCB_ATOM_NONE;
    xcb_atom_t PlainUtf8 = XCB_ATOM_NONE;

    bool IsText(xcb_atom_t Target) const
    {
        return Target == Utf8String || Target == Text || Target == PlainUtf8 || Target == XCB_ATOM_STRING;
    }
};

// Answers one request for the clipboard that reached Connection's window: Text for the text
// targets, their list for TARGETS, a refusal for anything else.
void Answer(xcb_connection_t *Connection, const xcb_selection_request_event_t &Request,
            const TTextTargets &Targets, const QByteArray &Text)
{
    // Clients from before the convention name no property: the target stands in for it.
    const xcb_atom_t Property = Request.property == XCB_NONE ? Request.target : Request.property;
    bool Served = true;
    if (Request.target == Targets.Targets) {
        const xcb_atom_t List[] = {Targets.Targets, Targets.PlainUtf8, Targets.Utf8String, XCB_ATOM_STRING,
                                   Targets.Text};
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Request.requestor, Property, XCB_ATOM_ATOM, 32,
                            std::size(List), List);
    } else if (Request.target == Targets.Utf8String || Request.target == Targets.Text ||
               Request.target == Targets.PlainUtf8) {
        const xcb_atom_t Type = Request.target == Targets.PlainUtf8 ? Targets.PlainUtf8 : Targets.Utf8String;
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Request.requestor, Property, Type, 8,
                            Text.size(), Text.constData());
    } else if (Request.target == XCB_ATOM_STRING) {
        const QByteArray Latin1 = QString::fromUtf8(Text).toLatin1();
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Request.requestor, Property, XCB_ATOM_STRING,
                            8, Latin1.size(), Latin1.constData());
    } else {
        Served = false;
    }
    xcb_selection_notify_event_t Notify{};
    Notify.response_type = XCB_SELECTION_NOTIFY;
    Notify.time = Request.time;
    Notify.requestor = Request.requestor;
    Notify.selection = Request.selection;
    Notify.target = Request.target;
    Notify.property = Served ? Property : XCB_NONE;
    xcb_send_event(Connection, 0, Request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&Notify));
    xcb_flush(Connection);
}

// Runs Qt's event loop, so that Qt answers the manager's requests for the data, until Done
// says so after the events of Connection have been read, or for Limit at most. Requests
// for the clipboard that reach Connection's window get Text: a manager that copies from the
// window while it holds the clipboard must find the same value there.
void RunUntil(xcb_connection_t *Connection, std::chrono::milliseconds Limit, const TTextTargets &Targets,
              const QByteArray &Text, const std::function<bool(const xcb_generic_event_t *)> &Done)
{
    QEventLoop Loop;
    bool Finished = false;
    const auto Check = [&] {
        while (TReply<xcb_generic_event_t> Event{xcb_poll_for_event(Connection)}) {
            if ((Event->response_type & 0x7F) == XCB_SELECTION_REQUEST)
                Answer(Connection, *reinterpret_cast<const xcb_selection_request_event_t *>(Event.get()),
                       Targets, Text);
            Finished = Finished || Done(Event.get());
        }
        if (Finished || Done(nullptr) || xcb_connection_has_error(Connection))
            Loop.quit();
    };
    // Both connections are served by polling for so short a time; a millisecond's delay
    // is nothing at the end.
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, Check);
    Poll.start(std::chrono::milliseconds(1));
    QTimer::singleShot(Limit, &Loop, &QEventLoop::quit);
    Loop.exec();
}

} // namespace

void HandClipboardToManager(std::chrono::milliseconds Limit)
{
    QClipboard *const Clipboard = QGuiApplication::clipboard();
    xcb_connection_t *const QtSide = QtConnection();
    if (!Clipboard || !QtSide || !Clipboard->ownsClipboard())
        return;
    const std::vector<xcb_atom_t> Atoms =
        InternAtoms(QtSide, {"CLIPBOARD_MANAGER", "SAVE_TARGETS", "CLIPBOARD", "TARGETS", "UTF8_STRING",
                             "TEXT", "text/plain;charset=utf-8"});
    if (std::ranges::find(Atoms, xcb_atom_t(XCB_ATOM_NONE)) != Atoms.end())
        return;
    const TTextTargets Targets{Atoms[3], Atoms[4], Atoms[5], Atoms[6]};
    // What the program copied is text: the value shown in the value box.
    const QByteArray Text = Clipboard->text().toUtf8();
    const TReply<xcb_get_selection_owner_reply_t> Manager =
        WaitReply(QtSide, xcb_get_selection_owner_reply, xcb_get_selection_owner(QtSide, Atoms[0]));
    // Without a manager Qt asks nobody, and nothing would keep the value anyway.
    if (!Manager || Manager->owner == XCB_NONE)
        return;

    // The server tells a selection's owner of its loss only when another client takes the
    // selection: the hand-over needs a connection of its own.
    const TConnection Own(xcb_connect(nullptr, nullptr));
    const xcb_screen_t *const Screen =
        xcb_connection_has_error(Own.get()) ? nullptr : DefaultScreen(Own.get());
    if (!Screen)
        return;
    const xcb_window_t Holder = xcb_generate_id(Own.get());
    xcb_create_window(Own.get(), XCB_COPY_FROM_PARENT, Holder, Screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    // No property: the manager saves every target the clipboard offers.
    xcb_convert_selection(Own.get(), Holder, Atoms[0], Atoms[1], XCB_NONE, XCB_CURRENT_TIME);
    xcb_flush(Own.get());
    RunUntil(Own.get(), Limit, Targets, Text, [Holder](const xcb_generic_event_t *Event) {
        return Event && (Event->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
               reinterpret_cast<const xcb_selection_notify_event_t *>(Event)->requestor == Holder;
    });

    // Qt must no longer count itself the owner, or it asks again and waits five seconds for
    // its answer. Emptying the clipboard would tell the manager that the user emptied it;
    // instead the clipboard passes to the window above, which goes with its connection, as
    // a program's windows go at its end: the manager then offers what it keeps. A manager
    // that copies from the window in between gets the same text.
    xcb_set_selection_owner(Own.get(), Holder, Atoms[2], XCB_CURRENT_TIME);
    xcb_flush(Own.get());
    // The window stays until Qt has seen the loss and the manager has asked it for the text
    // in a form it serves, which it does at every change of owner; asking for the list of
    // targets, or for a form it does not serve, is only a step on the way, and a window that
    // went then would leave it nothing to keep. A loaded machine may take its time; a
    // manager that never asks costs the limit.
    constexpr std::chrono::milliseconds LossLimit{1500};
    // Once it has the text, the manager is given a moment of quiet to keep it before the
    // window goes: some store what they got only after they have seen the owner go.
    static constexpr std::chrono::milliseconds Quiet{200};
    bool Copied = false;
    auto LastRequest = std::chrono::steady_clock::now();
    RunUntil(Own.get(), LossLimit, Targets, Text,
             [Clipboard, &Copied, &LastRequest, &Targets, Holder](const xcb_generic_event_t *Event) {
                 if (Event && (Event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
                     const auto *Request = reinterpret_cast<const xcb_selection_request_event_t *>(Event);
                     LastRequest = std::chrono::steady_clock::now();
                     if (Request->owner == Holder && Targets.IsText(Request->target))
                         Copied = true;
                 }
                 return Copied && !Clipboard->ownsClipboard() &&
                        std::chrono::steady_clock::now() - LastRequest >= Quiet;
             });
    // The server may drop what a closing connection sent last: the answer just given must
    // have been handled before the window goes. One round trip makes sure it has.
    std::free(xcb_get_input_focus_reply(Own.get(), xcb_get_input_focus(Own.get()), nullptr));
}

} // namespace OSX11
