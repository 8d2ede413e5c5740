#!/usr/bin/env bash
# A player presses the main menu's support button, which opens the server's support page, writes to support
# on the feedback form and reads the server's answer; the server keeps the message once and the installation's
# conversion once, also after a second start. The pictures show the form's inputs and buttons clear of each
# other and the support button clear of its neighbours:
#   RunFeedback.sh GAMESERVER PROGRAM PICTURE_CHECK CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_players_game_server

run pike 1 --name Pike --feedback "The rudder sticks after a battle"
expect pike 1 "^The support button opens [^ ?]+/public/profile/feedback with " "the support button must open the support page"
expect pike 1 "^The player writes 'The rudder sticks after a battle' to support from " "Pike must send its message"
expect pike 1 "Feedback successfully submitted to the server\.$" "the form must log the server's answer"
expect pike 1 "\[CrashlyticsInit\] Crash reports name player [0-9]+ \(" "the crash reporter must be given the player"
expect pike 1 "HalvoAppsFlyerTrackerCallbacks: conversion data sent to the server\.$" "the conversion must be sent"
run pike 2 --name Pike
if grep -q "conversion data sent to the server" "$data/pike-2.log"; then
  echo "the conversion must not be sent again after a restart"
  status=1
fi
if ! "$checker" "$data/pike-1-shots" "Page: FeedbackForm=FeedbackForm/*btnReport,FeedbackForm/*btnClose,sprite:FeedbackForm/*EmailInput,sprite:FeedbackForm/*MessageInput,label:FeedbackForm/*lblTitle,label:FeedbackForm/*lblEmail,label:FeedbackForm/*lblMessage"; then
  echo "the feedback form must show its inputs, captions and buttons, none over another"
  status=1
fi
if ! "$checker" "$data/pike-1-shots" "Page: MainMenu=MainMenu/btnSupport,MainMenu/btnChat,MainMenu/btnFortune"; then
  echo "the main menu must show the support button clear of its neighbours"
  status=1
fi
expect_query "$data/server/gameserver.db" "SELECT COUNT(*), MAX(message) FROM feedback" "1|The rudder sticks after a battle" \
  "the server must keep the message once"
expect_query "$data/server/gameserver.db" "SELECT COUNT(*) FROM conversions" "1" "the server must keep one conversion"
exit "$status"
