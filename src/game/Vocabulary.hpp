#pragma once
// The strings objects of the scene tell each other apart by: tags, names and child paths, and the
// animation parameters behaviours set. Comparisons are exact and case-sensitive; an object whose
// tag is not listed here takes part in no game rule.

#include <string_view>

namespace tags {
// Solid contacts (the runner's collider touching an obstacle).
inline constexpr std::string_view die = "die";               // head-on face: crash
inline constexpr std::string_view ship = "ship";             // side of a train: bounce back and stumble
inline constexpr std::string_view shipnotdie = "shipnotdie"; // side of a train that cannot be crashed into
inline constexpr std::string_view thanhchan = "thanhchan";   // side of a barrier
inline constexpr std::string_view cau = "cau";               // side of a bridge pillar
inline constexpr std::string_view taucat = "taucat";         // pieces only the culling zone handles
inline constexpr std::string_view wall = "wall";             // ground and landing surfaces
inline constexpr std::string_view mai = "mai";               // train roofs
inline constexpr std::string_view headship = "headship";     // the walkable head of a train
inline constexpr std::string_view upcamera = "upcamera";     // ramps onto trains
inline constexpr std::string_view taungang = "taungang";     // crosswise trains

// Trigger overlaps (the runner's pickup trigger, the culling and show zones, the pickups).
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view key = "key";
inline constexpr std::string_view iteamgiay = "iteamgiay"; // sneakers pickup
inline constexpr std::string_view x2coin = "x2coin";       // double-coins pickup
inline constexpr std::string_view namcham = "namcham";     // coin-magnet pickup
inline constexpr std::string_view van = "van";             // board pickup
inline constexpr std::string_view bay = "bay";             // short-flight pickup
inline constexpr std::string_view baycao = "baycao";       // jetpack pickup
inline constexpr std::string_view hopqua = "hopqua";       // mystery-box pickup
inline constexpr std::string_view hidecoin = "hidecoin";   // a hidden coin group
inline constexpr std::string_view backmap = "backmap";     // the tunnel zone of section Map4
inline constexpr std::string_view dowleft = "dowleft";     // follow height 0 inside
inline constexpr std::string_view down = "down";           // sets the runner's "jump"
inline constexpr std::string_view bum = "bum";             // burst particles of the box effect
inline constexpr std::string_view giay = "giay";           // the sneakers' spring triggers
} // namespace tags

namespace names {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view head = "head";
inline constexpr std::string_view nvchinh = "nvchinh";
inline constexpr std::string_view nvgirl = "nvgirl";
inline constexpr std::string_view nvgau = "nvgau";
inline constexpr std::string_view santa = "santa";
inline constexpr std::string_view vanchinh = "vanchinh"; // the boards
inline constexpr std::string_view vantron = "vantron";
inline constexpr std::string_view vancamap = "vancamap";
inline constexpr std::string_view coinend = "coinend";         // last coin of a short-flight trail
inline constexpr std::string_view coinendtem2 = "coinendtem2"; // last coin of a jetpack trail
inline constexpr std::string_view map4 = "map4";
inline constexpr std::string_view mainmap = "mainmap";
inline constexpr std::string_view maphd = "maphd";
inline constexpr std::string_view Coincon = "Coincon";
inline constexpr std::string_view conitem = "conitem";
inline constexpr std::string_view police = "police";
inline constexpr std::string_view tauchetdi = "tauchetdi";
inline constexpr std::string_view giayleft = "giayleft";           // the runner's sneakers, shown while worn
inline constexpr std::string_view santagiayleft = "santagiayleft"; // the same on santa
inline constexpr std::string_view cd = "cd";
inline constexpr std::string_view item = "item";
inline constexpr std::string_view pain = "pain";
inline constexpr std::string_view Shipmuvingright = "Shipmuvingright";
inline constexpr std::string_view Shipmuvingleft = "Shipmuvingleft";
inline constexpr std::string_view bum2 = "bum2";
inline constexpr std::string_view imgshow = "imgshow";
inline constexpr std::string_view stylemuving = "stylemuving";
inline constexpr std::string_view img = "img";
inline constexpr std::string_view Window = "Window";
inline constexpr std::string_view Slider = "Slider";
inline constexpr std::string_view WindowSoundBg = "Window/Buttons/sound/bg";
inline constexpr std::string_view WindowSoundText = "Window/Buttons/sound/text";
inline constexpr std::string_view WindowPrivacyPolicy = "Window/Buttons/Privacy Policy";
inline constexpr std::string_view WindowMessageText = "Window/message/Text";       // privacy popup
inline constexpr std::string_view WindowMessageTextUpdate = "Window/Message/text"; // update popup
inline constexpr std::string_view backgroud = "backgroud";
inline constexpr std::string_view slide = "slide";
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view rung = "rung";
inline constexpr std::string_view Getitem = "Getitem";
inline constexpr std::string_view Uiclick = "Uiclick";
inline constexpr std::string_view PlayAgian = "PlayAgian";
inline constexpr std::string_view newhighscore = "newhighscore";
inline constexpr std::string_view callADS = "callADS";
inline constexpr std::string_view Admob = "Admob";
inline constexpr std::string_view imgads = "imgads";
inline constexpr std::string_view Panelbuy = "Panelbuy";
inline constexpr std::string_view m = "m";                   // shop entries with this name are skipped
inline constexpr std::string_view BtnPause = "BtnPause";     // the run's pause button
inline constexpr std::string_view btnresume = "btnresume";   // the pause panel's resume button
inline constexpr std::string_view btnopenbox = "btnopenbox"; // the mystery box, tapped to open it
inline constexpr std::string_view label = "label";           // a button's caption
inline constexpr std::string_view price = "price";           // an item store entry's price
inline constexpr std::string_view btnbuyitem = "btnbuyitem"; // an item store entry's buy button
inline constexpr std::string_view details = "details";       // what an unfolded store entry shows
// The switched-off holder of the copies the track makes to set storage aside after start-up.
inline constexpr std::string_view warmingcopies = "warmingcopies";
} // namespace names

namespace anim {
// Runner's model.
inline constexpr std::string_view play = "play";
inline constexpr std::string_view again = "again";
inline constexpr std::string_view jump = "jump";
inline constexpr std::string_view down = "down";
inline constexpr std::string_view nam = "nam";                 // rolling
inline constexpr std::string_view downhavevan = "downhavevan"; // rolling on a board
inline constexpr std::string_view muvinftoright = "muvinftoright";
inline constexpr std::string_view muvingtolef = "muvingtolef";
inline constexpr std::string_view phaitruot = "phaitruot"; // board lane change, one direction
inline constexpr std::string_view traitruot = "traitruot"; // board lane change, the other
inline constexpr std::string_view touchship = "touchship"; // side hit
inline constexpr std::string_view die = "die";
inline constexpr std::string_view cut = "cut";   // tripping at a stumble; the chaser's catch
inline constexpr std::string_view cash = "cash"; // caught by the chaser
inline constexpr std::string_view van = "van";
inline constexpr std::string_view rungiay = "rungiay";
inline constexpr std::string_view bay = "bay";
inline constexpr std::string_view flylong = "flylong";
inline constexpr std::string_view giay = "giay";
inline constexpr std::string_view x2coin = "x2coin";
inline constexpr std::string_view hutcoin = "hutcoin";
// Other controllers.
inline constexpr std::string_view box = "box";
inline constexpr std::string_view open = "open";
inline constexpr std::string_view close = "close";
inline constexpr std::string_view clic = "clic";
inline constexpr std::string_view delay = "delay";
inline constexpr std::string_view exir = "exir";
inline constexpr std::string_view Close = "Close"; // trigger of the calendar popup
} // namespace anim

// Templates (prefabs) the track assembler copies, by the names of its template fields.
namespace prefabs {
// Obstacles. `makeemtyshipdie` is the kind a layout asks for; the two car templates alternate.
inline constexpr std::string_view makeembars_smore = "makeembars_smore"; // low barrier: jump it
inline constexpr std::string_view makeembars_big = "makeembars_big";     // high barrier: roll under
inline constexpr std::string_view makeembars_biger = "makeembars_biger"; // tall barrier: change lane
inline constexpr std::string_view makeemtyship = "makeemtyship";         // car with a ramp onto its roof
inline constexpr std::string_view makeemtyshipdie = "makeemtyshipdie";   // parked car
inline constexpr std::string_view makeemtyshipdie1 = "makeemtyshipdie1";
inline constexpr std::string_view makeemtyshipdie2 = "makeemtyshipdie2";
inline constexpr std::string_view makeemtyshipdiemuving = "makeemtyshipdiemuving"; // moving train
inline constexpr std::string_view powerpoles = "powerpoles";
inline constexpr std::string_view makeembridge = "makeembridge";
inline constexpr std::string_view makeembridgeleft = "makeembridgeleft";
inline constexpr std::string_view makeembridgerigh = "makeembridgerigh";
// The two-piece track section.
inline constexpr std::string_view makesupwaymap3 = "makesupwaymap3";
// Pickups.
inline constexpr std::string_view makeitemcoin = "makeitemcoin";
inline constexpr std::string_view makeitemx2coin = "makeitemx2coin";
inline constexpr std::string_view makeitemnhay = "makeitemnhay"; // sneakers
inline constexpr std::string_view makeitemhutcoin = "makeitemhutcoin";
inline constexpr std::string_view makeitembay = "makeitembay";
inline constexpr std::string_view makeitembaylong = "makeitembaylong";
inline constexpr std::string_view makeitemkey = "makeitemkey";
inline constexpr std::string_view makeitembox = "makeitembox";
inline constexpr std::string_view makeitemvan = "makeitemvan";
} // namespace prefabs

// Lane-change styles passed between the runner's routines.
namespace lanestyle {
inline constexpr std::string_view amintoright = "amintoright";
inline constexpr std::string_view amintoleft = "amintoleft";
inline constexpr std::string_view amintorightvan = "amintorightvan";
inline constexpr std::string_view amintoleftvan = "amintoleftvan";
} // namespace lanestyle

// Power-up names passed to the runner's power-up stop.
namespace powerup {
inline constexpr std::string_view van = "van";
inline constexpr std::string_view giay = "giay";
inline constexpr std::string_view x2coin = "x2coin";
inline constexpr std::string_view hutcoin = "hutcoin";
inline constexpr std::string_view jupm = "jupm";
inline constexpr std::string_view jupmtong = "jupmtong";
} // namespace powerup

// The screens' widgets that scripts and the autopilot press and read, by object name.
namespace widgets {
inline constexpr std::string_view btnplay = "btnplay";                       // the menu's play button
inline constexpr std::string_view showvan = "showvan";                       // boards owned, in the menu
inline constexpr std::string_view savemekeybtn = "savemekeybtn";             // continue for keys (a crash)
inline constexpr std::string_view yourkeytxt = "yourkeytxt";                 // keys owned, on the offer
inline constexpr std::string_view yourkeyneed = "yourkeyneed";               // keys the continue costs
inline constexpr std::string_view btnclosenotinapkey = "btnclosenotinapkey"; // closes "not enough keys"
inline constexpr std::string_view btntaptocontinued = "btntaptocontinued";   // past the new high score
inline constexpr std::string_view btnopenbox = "btnopenbox";                 // opens the mystery box
inline constexpr std::string_view btnclosebox = "btnclosebox";               // closes it
inline constexpr std::string_view btncloserateus = "btncloserateus";         // "later" to the rate-us request
inline constexpr std::string_view Playagainshowhide = "Playagainshowhide";   // play again, on the results
} // namespace widgets
