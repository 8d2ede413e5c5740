# Starts a data folder afresh with a server whose new players have ship 1's cannon level on its way, ready
# DELAY seconds from now on the client's clock (Unix time less a year); with VIDEO_SECONDS, their "Ads"
# settings offer the delivery for a video once at most that much of it is left.
#   cmake -DDATA=dir -DDELAY=seconds [-DVIDEO_SECONDS=seconds] -P WriteDueDelivery.cmake
string(TIMESTAMP now "%s" UTC)
math(EXPR ready "${now} - 31536000 + ${DELAY}")
file(REMOVE_RECURSE "${DATA}")
set(ads "")
if(DEFINED VIDEO_SECONDS)
  set(ads ", \"Ads\": {\"deliveryScreen\": {\"show\": true, \"timeToShow\": ${VIDEO_SECONDS}}}")
endif()
file(WRITE "${DATA}/gameserver/start-profile.json"
  "{\"Silver\": 100000, \"Experience\": 1500, \"Tanks\": {\"1\": {\"awaitedModule\": \"Cannon\", \"moduleReadyTime\": ${ready}}}${ads}}\n")
