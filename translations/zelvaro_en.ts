<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl_PL">
<context>
    <name>Application</name>
    <message>
        <source>Syntezator dzwonków Zelvaro</source>
        <translation>Zelvaro Ringtone Synthesizer</translation>
    </message>
    <message>
        <source>%1
wersja %2

Pisanie melodii dla dzwonka na mikrokontrolerze AVR i programowanie ich w jego pamięci EEPROM, przez kabel na porcie równoległym albo programatorem avrdude.

Licencja: GPL-3.0-or-later (GNU General Public License, wersja 3 albo późniejsza).</source>
        <translation>%1
version %2

Writes melodies for a ringer built on an AVR microcontroller and programs them into its EEPROM, through a cable on the parallel port or with an avrdude programmer.

Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later).</translation>
    </message>
</context>
<context>
    <name>AudioOutput</name>
    <message>
        <source>brak modułu dźwięku %1.</source>
        <translation>the sound module %1 is missing.</translation>
    </message>
    <message>
        <source>nie można wczytać modułu dźwięku %1: %2</source>
        <translation>cannot load the sound module %1: %2</translation>
    </message>
</context>
<context>
    <name>AvrdudeCatalog</name>
    <message>
        <source>USBasp na USB. Starsze oprogramowanie USBasp pomija -B: wtedy załóż zworkę wolnego zegara (slow SCK).</source>
        <translation>USBasp on USB. Older USBasp firmware ignores -B: then fit the slow clock jumper (slow SCK).</translation>
    </message>
    <message>
        <source>Arduino ze szkicem ArduinoISP: port szeregowy płytki, 19200 bodów, bez -B. Wysyła adresy EEPROM w słowach, jak oczekuje szkic.</source>
        <translation>An Arduino with the ArduinoISP sketch: the board&apos;s serial port, 19200 baud, no -B. Sends EEPROM addresses in words, as the sketch expects.</translation>
    </message>
    <message>
        <source>STK500 z oprogramowaniem 1.x i jego klony. Adresy EEPROM w bajtach: dla szkicu ArduinoISP wybierz arduino.</source>
        <translation>An STK500 with 1.x firmware and its clones. EEPROM addresses in bytes: for the ArduinoISP sketch choose arduino.</translation>
    </message>
    <message>
        <source>Atmel AVR ISP (protokół STK500 1.x). Adresy EEPROM w bajtach: dla szkicu ArduinoISP wybierz arduino.</source>
        <translation>Atmel AVR ISP (the STK500 1.x protocol). EEPROM addresses in bytes: for the ArduinoISP sketch choose arduino.</translation>
    </message>
    <message>
        <source>Atmel AVRISP mkII na USB.</source>
        <translation>Atmel AVRISP mkII on USB.</translation>
    </message>
    <message>
        <source>Płytka z FT232R w trybie bit-bang; linie według avrdude.conf.</source>
        <translation>A board with an FT232R in bit-bang mode; the lines as in avrdude.conf.</translation>
    </message>
    <message>
        <source>SPI Raspberry Pi; port: urządzenie SPI, układ GPIO i linia RESET.</source>
        <translation>Raspberry Pi SPI; port: the SPI device, the GPIO chip and the RESET line.</translation>
    </message>
    <message>
        <source>Linie GPIO Raspberry Pi (bit-bang), numery linii w avrdude.conf.</source>
        <translation>Raspberry Pi GPIO lines (bit-bang), the line numbers in avrdude.conf.</translation>
    </message>
</context>
<context>
    <name>AvrdudeCommand</name>
    <message>
        <source>EEPROM dzwonka może być zapisany tylko częściowo: zaprogramuj go jeszcze raz.
</source>
        <translation>The ringer&apos;s EEPROM may be written only in part: program it once more.
</translation>
    </message>
    <message>
        <source>Nie znaleziono programatora %1 na porcie %2.
Podłącz go i sprawdź w oknie Układ → „Programator...” wybrany programator i port (dla portu szeregowego także prędkość).</source>
        <translation>The programmer %1 was not found on the port %2.
Connect it, and check the programmer and port chosen in the window Chip → “Programmer...” (for a serial port also the speed).</translation>
    </message>
    <message>
        <source>domyślnym</source>
        <translation>the default</translation>
    </message>
    <message>
        <source>Nie podano programu avrdude.</source>
        <translation>No avrdude program is given.</translation>
    </message>
    <message>
        <source>„%1” nie jest nazwą programatora avrdude.</source>
        <translation>“%1” is not the name of an avrdude programmer.</translation>
    </message>
    <message>
        <source>„%1” nie jest nazwą układu avrdude.</source>
        <translation>“%1” is not the name of an avrdude part.</translation>
    </message>
    <message>
        <source>Nazwa portu zawiera znak nowego wiersza.</source>
        <translation>The port&apos;s name contains a line break.</translation>
    </message>
    <message>
        <source>Prędkość „%1” nie jest liczbą bodów.</source>
        <translation>The speed “%1” is not a number of baud.</translation>
    </message>
    <message>
        <source>Zegar ISP „%1” nie jest okresem w mikrosekundach ani częstotliwością (np. 8 albo 125kHz).</source>
        <translation>The ISP clock “%1” is neither a period in microseconds nor a frequency (e.g. 8 or 125kHz).</translation>
    </message>
    <message>
        <source>Nie można uruchomić programu %1.
Zainstaluj avrdude (pakiet avrdude) albo podaj ścieżkę do niego w oknie Układ → „Programator...”.</source>
        <translation>Cannot start the program %1.
Install avrdude (the avrdude package) or give its path in the window Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source>Przerwano odczyt dzwonka.</source>
        <translation>Reading the ringer was aborted.</translation>
    </message>
    <message>
        <source>Przerwano programowanie dzwonka.
</source>
        <translation>Programming the ringer was aborted.
</translation>
    </message>
    <message>
        <source>Programator przestał odpowiadać: przez %1 s nie było postępu, więc avrdude został zatrzymany.
</source>
        <translation>The programmer stopped answering: there was no progress for %1 s, so avrdude was stopped.
</translation>
    </message>
    <message>
        <source>Sprawdź połączenie z programatorem i spróbuj ponownie.</source>
        <translation>Check the connection to the programmer and try again.</translation>
    </message>
    <message>
        <source>Brak uprawnień do portu %1.
Dodaj swoje konto do grupy dialout (sudo usermod -aG dialout $USER), wyloguj się i zaloguj ponownie.</source>
        <translation>No permission for the port %1.
Add your account to the dialout group (sudo usermod -aG dialout $USER), log out and log in again.</translation>
    </message>
    <message>
        <source>Nie ma portu %1.
Podłącz programator i wybierz jego port w oknie Układ → „Programator...”.</source>
        <translation>There is no port %1.
Connect the programmer and choose its port in the window Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source>avrdude nie zna programatora %1.
Wybierz programator z listy w oknie Układ → „Programator...”.</source>
        <translation>avrdude does not know the programmer %1.
Choose a programmer from the list in the window Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source>Dzwonek nie odpowiada programatorowi.
Sprawdź kabel ISP i jego ułożenie na złączu, zasilanie dzwonka i zegar ISP: dla układu 1 MHz -B 8 albo wolniej.</source>
        <translation>The ringer does not answer the programmer.
Check the ISP cable and its orientation on the connector, the ringer&apos;s power supply and the ISP clock: for a 1 MHz chip -B 8 or slower.</translation>
    </message>
    <message>
        <source>nieznany układ</source>
        <translation>an unknown chip</translation>
    </message>
    <message>
        <source>układ %1</source>
        <translation>the chip %1</translation>
    </message>
    <message>
        <source>Programator znalazł inny układ: %1 (sygnatura %2), a wybrano %3 (%4, sygnatura %5).
Sprawdź, czy programator jest dołączony do dzwonka, albo wybierz właściwy układ w oknie Układ → „Programator...”.</source>
        <translation>The programmer found another chip: %1 (signature %2), and %3 was chosen (%4, signature %5).
Check that the programmer is connected to the ringer, or choose the right chip in the window Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source> (pod adresem %1 jest %2 zamiast %3)</source>
        <translation> (at the address %1 there is %2 instead of %3)</translation>
    </message>
    <message>
        <source>Bład weryfikacji!
Dzwonek oddał co innego, niż zapisano%1. Zaprogramuj go jeszcze raz; gdy błąd wraca, sprawdź zasilanie i kabel.</source>
        <translation>Verification error!
The ringer gave back something other than was written%1. Program it once more; when the error comes back, check the power supply and the cable.</translation>
    </message>
    <message>
        <source>Programator nie przyjął danych, choć avrdude pisze, że je zapisał.
</source>
        <translation>The programmer did not take the data, although avrdude says it wrote them.
</translation>
    </message>
    <message>
        <source>Sprawdź, czy wybrany programator (-c) to ten, który jest podłączony.</source>
        <translation>Check that the programmer chosen (-c) is the one connected.</translation>
    </message>
    <message>
        <source>Programator przestał odpowiadać w trakcie pracy.
</source>
        <translation>The programmer stopped answering while working.
</translation>
    </message>
    <message>
        <source>avrdude zakończył się nieoczekiwanie.
</source>
        <translation>avrdude ended unexpectedly.
</translation>
    </message>
    <message>
        <source>avrdude zgłosił błąd (kod wyjścia %1).
</source>
        <translation>avrdude reported an error (exit code %1).
</translation>
    </message>
    <message>
        <source>Co się stało, mówią szczegóły.</source>
        <translation>The details say what happened.</translation>
    </message>
    <message>
        <source>Bezpiecznik lfuse układu to %1, a firmware dzwonka potrzebuje wewnętrznego zegara 8 MHz (bity CKSEL 0100) i wyłączonego wyjścia zegara CKOUT, które zajęłoby nóżkę przycisku. Podział zegara (CKDIV8) nie ma znaczenia: firmware ustawia go samo.
Nic nie zapisano. Ustaw bezpiecznik poleceniem:
%2</source>
        <translation>The chip&apos;s lfuse is %1, and the ringer&apos;s firmware needs the internal 8 MHz clock (CKSEL bits 0100) and the clock output CKOUT off, which would take the button&apos;s pin. The clock&apos;s division (CKDIV8) does not matter: the firmware sets it itself.
Nothing was written. Set the fuse with the command:
%2</translation>
    </message>
    <message>
        <source>nieznany</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Program dzwonka został wymazany albo zapisany tylko częściowo: dzwonek nie zadzwoni, dopóki nie uruchomisz jeszcze raz „Zaprogramuj firmware dzwonka...”.
</source>
        <translation>The ringer&apos;s program was erased or written only in part: the ringer will not ring until you run “Program the Ringer&apos;s Firmware...” once more.
</translation>
    </message>
    <message>
        <source>reguła udev w pliku /etc/udev/rules.d/60-zelvaro-programmers.rules, na przykład dla USBasp:
SUBSYSTEM==&quot;usb&quot;, ATTR{idVendor}==&quot;16c0&quot;, ATTR{idProduct}==&quot;05dc&quot;, MODE=&quot;0660&quot;, GROUP=&quot;plugdev&quot;
(identyfikatory innego programatora pokazuje lsusb), potem sudo udevadm control --reload-rules</source>
        <translation>a udev rule in the file /etc/udev/rules.d/60-zelvaro-programmers.rules, for example for USBasp:
SUBSYSTEM==&quot;usb&quot;, ATTR{idVendor}==&quot;16c0&quot;, ATTR{idProduct}==&quot;05dc&quot;, MODE=&quot;0660&quot;, GROUP=&quot;plugdev&quot;
(lsusb shows another programmer&apos;s ids), then sudo udevadm control --reload-rules</translation>
    </message>
    <message>
        <source>
Jeśli jest podłączony, sprawdź uprawnienia do portu szeregowego: konto musi należeć do grupy dialout (sudo usermod -aG dialout $USER, potem wyloguj się i zaloguj ponownie).</source>
        <translation>
If it is connected, check the permissions for the serial port: the account must belong to the dialout group (sudo usermod -aG dialout $USER, then log out and log in again).</translation>
    </message>
    <message>
        <source>
Jeśli jest podłączony, sprawdź uprawnienia do niego: potrzebna jest </source>
        <translation>
If it is connected, check the permissions for it: what is needed is </translation>
    </message>
    <message>
        <source>, a konto musi należeć do grupy plugdev (sudo usermod -aG plugdev $USER, potem wyloguj się i zaloguj ponownie).</source>
        <translation>, and the account must belong to the plugdev group (sudo usermod -aG plugdev $USER, then log out and log in again).</translation>
    </message>
    <message>
        <source>że zapisał i zweryfikował pamięć %1</source>
        <translation>that it wrote and verified the memory %1</translation>
    </message>
    <message>
        <source>że zweryfikował pamięć %1</source>
        <translation>that it verified the memory %1</translation>
    </message>
    <message>
        <source>że odczytał pamięć %1</source>
        <translation>that it read the memory %1</translation>
    </message>
    <message>
        <source>Nazwa programu avrdude</source>
        <translation>The name of the avrdude program</translation>
    </message>
    <message>
        <source>Nazwa programatora</source>
        <translation>The programmer&apos;s name</translation>
    </message>
    <message>
        <source>Nazwa układu</source>
        <translation>The part&apos;s name</translation>
    </message>
    <message>
        <source>Nazwa portu</source>
        <translation>The port&apos;s name</translation>
    </message>
    <message>
        <source>%1 jest za długa: ma %2 znaków, a może mieć najwyżej %3.</source>
        <translation>%1 is too long: it has %2 characters, and may have at most %3.</translation>
    </message>
    <message>
        <source>%1 „%2” zawiera znak, który nie jest tekstem: wpisz ją jeszcze raz.</source>
        <translation>%1 “%2” contains a character that is not text: type it again.</translation>
    </message>
    <message>
        <source>Program %1 zakończył pracę bez błędu, ale nie napisał, %2, jak pisze to avrdude: nie wiadomo, co zrobił z dzwonkiem.
</source>
        <translation>The program %1 ended without an error, but did not say %2, as avrdude says it: what it did to the ringer is unknown.
</translation>
    </message>
    <message>
        <source>Podaj program avrdude w oknie Układ → „Programator...”.</source>
        <translation>Give the avrdude program in the window Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source>Brak uprawnień do urządzenia USB programatora %1.
Potrzebna jest </source>
        <translation>No permission for the USB device of the programmer %1.
What is needed is </translation>
    </message>
    <message>
        <source>, i konto w grupie plugdev (sudo usermod -aG plugdev $USER); potem podłącz programator na nowo, wyloguj się i zaloguj ponownie.</source>
        <translation>, and the account in the plugdev group (sudo usermod -aG plugdev $USER); then plug the programmer in again, log out and log in again.</translation>
    </message>
</context>
<context>
    <name>AvrdudeRun</name>
    <message>
        <source>
[… pominięta część wyjścia, znaków: %1 …]
</source>
        <translation>
[… a part of the output left out, characters: %1 …]
</translation>
    </message>
</context>
<context>
    <name>AvrdudeSession</name>
    <message>
        <source>Nie można zapisać obrazu dzwonka w pliku tymczasowym %1: %2.</source>
        <translation>Cannot write the ringer&apos;s image to the temporary file %1: %2.</translation>
    </message>
    <message>
        <source>Nie można utworzyć pliku tymczasowego na odczyt dzwonka: %1.</source>
        <translation>Cannot create a temporary file for reading the ringer: %1.</translation>
    </message>
    <message>
        <source>
Popraw to w oknie Układ → „Programator...”.</source>
        <translation>
Correct it in the window Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source>avrdude nie zapisał odczytu dzwonka (%1 bajtów zamiast %2).</source>
        <translation>avrdude did not write what it read from the ringer (%1 bytes instead of %2).</translation>
    </message>
    <message>
        <source>Nie można utworzyć pliku tymczasowego na bezpiecznik układu: %1.</source>
        <translation>Cannot create a temporary file for the chip&apos;s fuse: %1.</translation>
    </message>
    <message>
        <source>Programator na porcie %1 jest zajęty: programuje albo odczytuje dzwonek inne okno programu. Spróbuj ponownie, gdy tamto skończy.</source>
        <translation>The programmer on the port %1 is busy: another window of the program is programming or reading a ringer. Try again when it has finished.</translation>
    </message>
</context>
<context>
    <name>BellFirmware</name>
    <message>
        <source>Symulacja dzwonka trwała zbyt długo i została przerwana.</source>
        <translation>The ringer&apos;s simulation took too long and was stopped.</translation>
    </message>
    <message>
        <source>Nie można uruchomić symulatora dzwonka.</source>
        <translation>Cannot start the ringer&apos;s simulator.</translation>
    </message>
    <message>
        <source>Symulacja dzwonka nie powiodła się</source>
        <translation>The ringer&apos;s simulation failed</translation>
    </message>
    <message>
        <source>Symulacja dzwonka nie dobiegła końca.</source>
        <translation>The ringer&apos;s simulation did not finish.</translation>
    </message>
</context>
<context>
    <name>CommandHost</name>
    <message>
        <source>Za mało pamięci.</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>Nieoczekiwany błąd.</source>
        <translation>Unexpected error.</translation>
    </message>
</context>
<context>
    <name>FirmwareCommand</name>
    <message>
        <source>Zaprogramuj &amp;firmware dzwonka...</source>
        <translation>Program the Ringer&apos;s &amp;Firmware...</translation>
    </message>
    <message>
        <source>Firmware dzwonka zapisuje tylko avrdude: kabel równoległy programuje wyłącznie pamięć EEPROM.
Wybierz avrdude i swój programator w oknie Układ → „Programator...”.</source>
        <translation>Only avrdude writes the ringer&apos;s firmware: the parallel cable programs the EEPROM alone.
Choose avrdude and your programmer in the window Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source>Nie ma pliku firmware dzwonka (zelvaro-bell.hex).
Zainstaluj zelvaro z pakietu albo zbuduj firmware (potrzebny jest pakiet gcc-avr).</source>
        <translation>The ringer&apos;s firmware file (zelvaro-bell.hex) is missing.
Install zelvaro from its package or build the firmware (the gcc-avr package is needed).</translation>
    </message>
    <message>
        <source>To polecenie zapisze program układu, nie tylko melodię.
avrdude sprawdzi w bezpieczniku lfuse tylko źródło zegara (wewnętrzny zegar 8 MHz; jego podział firmware ustawia samo), wymaże cały układ (program i pamięć EEPROM), zapisze firmware dzwonka z pliku %1, a potem melodię z edytora, jak przy zwykłym programowaniu.
Program, który był w układzie, przepadnie. Zaprogramować firmware?</source>
        <translation>This command writes the chip&apos;s program, not only the melody.
avrdude will check only the clock source in the lfuse (the internal 8 MHz clock; the firmware sets its division itself), erase the whole chip (program and EEPROM), write the ringer&apos;s firmware from the file %1, and then the melody from the editor, as a plain programming does.
The program that was in the chip will be lost. Program the firmware?</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>Pliki tekstowe (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Bez Nazwy.txt</source>
        <translation>Untitled.txt</translation>
    </message>
    <message>
        <source>Bez nazwy.txt</source>
        <translation>Untitled.txt</translation>
    </message>
    <message>
        <source>Otwórz plik</source>
        <translation>Open a file</translation>
    </message>
    <message>
        <source>Gotów</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>&amp;Nowy</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Otwórz</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Zapisz</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Zapisz &amp;Jako...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>&amp;Wyjście</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Cofnij</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Ponów</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Wytnij</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Kopiuj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Wklej</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Zaznacz Wszystko</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Programowanie &amp;Dzwonka</source>
        <translation>Program the &amp;Ringer</translation>
    </message>
    <message>
        <source>&amp;Plik</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edycja</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Układ</source>
        <translation>&amp;Chip</translation>
    </message>
    <message>
        <source>Plik %1 zawiera bajt zerowy: tekst za nim pominięto.
Dokument otwarto bez nazwy, aby zapis nie skrócił pliku; zapisz go poleceniem „Zapisz Jako...”.</source>
        <translation>The file %1 contains a zero byte: the text after it was left out.
The document was opened without a name, so that a save does not shorten the file; save it with the command “Save As...”.</translation>
    </message>
    <message>
        <source>Plik %1 zmodyfikowany.
Zapisać?</source>
        <translation>The file %1 was modified.
Save it?</translation>
    </message>
    <message>
        <source>Brak dołączonego układu!
Sprawdź kabel i zasilanie.</source>
        <translation>No chip connected!
Check the cable and the power supply.</translation>
    </message>
    <message>
        <source>&amp;O programie...</source>
        <translation>&amp;About Zelvaro...</translation>
    </message>
    <message>
        <source>O &amp;Qt</source>
        <translation>About &amp;Qt</translation>
    </message>
    <message>
        <source>O&amp;statnio otwierane</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <source>Pomo&amp;c</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>MelodyDocument</name>
    <message>
        <source>Plik %1 to plik otwartego dokumentu: eksport zastąpiłby jego melodię.
Wybierz inną nazwę pliku.</source>
        <translation>The file %1 is the open document&apos;s file: the export would replace its melody.
Choose another file name.</translation>
    </message>
</context>
<context>
    <name>MelodyText</name>
    <message>
        <source>przy %1/min</source>
        <translation>at %1/min</translation>
    </message>
    <message>
        <source>cała nuta z kropką</source>
        <translation>dotted whole note</translation>
    </message>
    <message>
        <source>cała nuta</source>
        <translation>whole note</translation>
    </message>
    <message>
        <source>półnuta z kropką</source>
        <translation>dotted half note</translation>
    </message>
    <message>
        <source>półnuta</source>
        <translation>half note</translation>
    </message>
    <message>
        <source>ćwierćnuta z kropką</source>
        <translation>dotted quarter note</translation>
    </message>
    <message>
        <source>ćwierćnuta</source>
        <translation>quarter note</translation>
    </message>
    <message>
        <source>ósemka z kropką</source>
        <translation>dotted eighth note</translation>
    </message>
    <message>
        <source>ósemka</source>
        <translation>eighth note</translation>
    </message>
    <message>
        <source>szesnastka z kropką</source>
        <translation>dotted sixteenth note</translation>
    </message>
    <message>
        <source>szesnastka</source>
        <translation>sixteenth note</translation>
    </message>
    <message>
        <source>trzydziestodwójka</source>
        <translation>thirty-second note</translation>
    </message>
    <message>
        <source>Po literze %1 musi stać oktawa 1, 2 albo 3.</source>
        <translation>The letter %1 must be followed by the octave 1, 2 or 3.</translation>
    </message>
    <message>
        <source>Po wartości kończy się tekst, a wysokości nie ma.</source>
        <translation>The text ends after the value, and there is no pitch.</translation>
    </message>
    <message>
        <source>Po wartości kończy się wiersz: wysokość musi stać zaraz za wartością, w tym samym wierszu.</source>
        <translation>The line ends after the value: the pitch must follow the value at once, in the same line.</translation>
    </message>
    <message>
        <source>Między wartością a wysokością stoi odstęp: wysokość musi stać zaraz za wartością.</source>
        <translation>There is a space between the value and the pitch: the pitch must follow the value at once.</translation>
    </message>
    <message>
        <source>Druga kropka: wartość ma najwyżej jedną.</source>
        <translation>A second dot: a value has one at most.</translation>
    </message>
    <message>
        <source>Nuta %1 nie ma krzyżyka.</source>
        <translation>The note %1 has no sharp.</translation>
    </message>
    <message>
        <source>Po # musi stać litera nuty: c, d, f, g albo a.</source>
        <translation># must be followed by a note&apos;s letter: c, d, f, g or a.</translation>
    </message>
    <message>
        <source>„h” nie jest nazwą nuty: ten dźwięk zapisuje się jako b.</source>
        <translation>“h” is not a note&apos;s name: this sound is written as b.</translation>
    </message>
    <message>
        <source>„%1” nie zaczyna wysokości: po wartości musi stać pauza (-) albo nuta c, d, e, f, g, a, b z oktawą 1, 2 albo 3.</source>
        <translation>“%1” does not start a pitch: the value must be followed by a rest (-) or a note c, d, e, f, g, a, b with the octave 1, 2 or 3.</translation>
    </message>
    <message>
        <source>Czas nieznany </source>
        <translation>Time unknown </translation>
    </message>
    <message>
        <source>Od %1, trwa %2 %3</source>
        <translation>From %1, lasts %2 %3</translation>
    </message>
    <message>
        <source> (kropka nic nie zmienia)</source>
        <translation> (the dot changes nothing)</translation>
    </message>
    <message>
        <source>pauza</source>
        <translation>rest</translation>
    </message>
    <message>
        <source>Nuta %1: %2, %3: %4, %5</source>
        <translation>Note %1: %2, %3: %4, %5</translation>
    </message>
    <message>
        <source>Nuta %1 błędna: %2 bez wysokości</source>
        <translation>Note %1 is wrong: %2 without a pitch</translation>
    </message>
    <message>
        <source>Dzwonek dostanie %1, 255: bajt wysokości 0xFF.</source>
        <translation>The ringer gets %1, 255: the pitch byte 0xFF.</translation>
    </message>
    <message>
        <source>Za 63. nutą: dzwonek mieści 63 nuty i tego tekstu nie dostanie.</source>
        <translation>After the 63rd note: the ringer holds 63 notes and will not get this text.</translation>
    </message>
    <message>
        <source>Nuty: %1/%2</source>
        <translation>Notes: %1/%2</translation>
    </message>
    <message>
        <source>pominięte: %1</source>
        <translation>left out: %1</translation>
    </message>
    <message>
        <source>błędne: %1</source>
        <translation>wrong: %1</translation>
    </message>
    <message>
        <source>czas nieznany </source>
        <translation>time unknown </translation>
    </message>
    <message>
        <source>Tekst pomijany: nie zaczyna nuty.</source>
        <translation>Text passed over: it does not start a note.</translation>
    </message>
</context>
<context>
    <name>MidiCommands</name>
    <message>
        <source>Import MIDI zmienił melodię:</source>
        <translation>The MIDI import changed the melody:</translation>
    </message>
    <message>
        <source>Eksport MIDI zmienił melodię:</source>
        <translation>The MIDI export changed the melody:</translation>
    </message>
    <message>
        <source>Importuj &amp;MIDI...</source>
        <translation>Import &amp;MIDI...</translation>
    </message>
    <message>
        <source>E&amp;ksportuj MIDI...</source>
        <translation>Expor&amp;t MIDI...</translation>
    </message>
    <message>
        <source>Pliki MIDI (*.mid *.midi *.kar);;Wszystkie pliki (*)</source>
        <translation>MIDI files (*.mid *.midi *.kar);;All files (*)</translation>
    </message>
    <message>
        <source>Pliki MIDI (*.mid)</source>
        <translation>MIDI files (*.mid)</translation>
    </message>
    <message>
        <source>Plik MIDI nie zawiera żadnej nuty: nie ma czego zaimportować.</source>
        <translation>The MIDI file holds no note: there is nothing to import.</translation>
    </message>
    <message>
        <source>Plik MIDI zapisany</source>
        <translation>MIDI file saved</translation>
    </message>
</context>
<context>
    <name>MidiPartDialog</name>
    <message>
        <source>Partie pliku z nutami (ścieżka i kanał):</source>
        <translation>The file&apos;s parts with notes (track and channel):</translation>
    </message>
    <message>
        <source>Co zagra dzwonek:</source>
        <translation>What the ringer will play:</translation>
    </message>
    <message>
        <source>nuty dzwonka</source>
        <translation>the ringer&apos;s notes</translation>
    </message>
    <message>
        <source>przeniesione do innej oktawy</source>
        <translation>moved to another octave</translation>
    </message>
    <message>
        <source>po 63. nucie, pominięte</source>
        <translation>after the 63rd note, left out</translation>
    </message>
    <message>
        <source>Dzwonek zagra %1 z %2 nut linii melodii, w tempie %3 (metrum pliku %4/%5); przeniesione do innej oktawy: %6.</source>
        <translation>The ringer will play %1 of the %2 notes of the melody line, at the tempo %3 (the file&apos;s meter %4/%5); moved to another octave: %6.</translation>
    </message>
</context>
<context>
    <name>Playback</name>
    <message>
        <source>Zainstaluj program ponownie.</source>
        <translation>Install the program again.</translation>
    </message>
    <message>
        <source>Uruchom serwer dźwięku pulpitu (PulseAudio albo PipeWire) lub wybierz wyjście dźwięku i spróbuj ponownie.</source>
        <translation>Start the desktop&apos;s sound server (PulseAudio or PipeWire) or choose a sound output, and try again.</translation>
    </message>
    <message>
        <source>
Dźwięk można też zapisać do pliku: Plik → „Eksportuj WAV...”.</source>
        <translation>
The sound can also be saved to a file: File → “Export WAV...”.</translation>
    </message>
    <message>
        <source>&amp;Odtwórz</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>&amp;Zatrzymaj</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Te&amp;mpo...</source>
        <translation>Te&amp;mpo...</translation>
    </message>
    <message>
        <source>Eksportuj WA&amp;V...</source>
        <translation>Export WA&amp;V...</translation>
    </message>
    <message>
        <source>Pliki dźwiękowe (*.wav)</source>
        <translation>Sound files (*.wav)</translation>
    </message>
    <message>
        <source>Z&amp;adzwoń</source>
        <translation>R&amp;ing</translation>
    </message>
    <message>
        <source>Brak urządzenia dźwiękowego: %1</source>
        <translation>No sound device: %1</translation>
    </message>
    <message>
        <source>Symulacja dzwonka...</source>
        <translation>Simulating the ringer...</translation>
    </message>
    <message>
        <source>Plik WAV zapisany</source>
        <translation>WAV file saved</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Użycie: %1 [-style STYL] [-stylesheet PLIK] [-platform PLATFORMA] [--] [PLIK...]
</source>
        <translation>Usage: %1 [-style STYLE] [-stylesheet FILE] [-platform PLATFORM] [--] [FILE...]
</translation>
    </message>
    <message>
        <source>%1: nieznana opcja „%2”
</source>
        <translation>%1: unknown option “%2”
</translation>
    </message>
    <message>
        <source>Nie można otworzyć pliku %1 w nowym oknie: programu nie udało się uruchomić.</source>
        <translation>Cannot open the file %1 in a new window: the program could not be started.</translation>
    </message>
    <message>
        <source>Otwiera okno melodii, a w nim PLIK, jak polecenie Otwórz; każdy następny PLIK w oknie obok.

Opcje:
  -style STYL          styl okna Qt, na przykład Fusion
  -stylesheet PLIK     arkusz stylów Qt z pliku
  -platform PLATFORMA  platforma okien Qt, na przykład xcb albo wayland
  --                   koniec opcji: dalej same nazwy plików
  -h, --help           wyświetl tę pomoc
  --version            wyświetl wersję programu i jego licencję

Inne opcje Qt działają jak w każdym programie Qt.
</source>
        <translation>Opens the melody window with FILE in it, as the Open command does; each further FILE in a window beside it.

Options:
  -style STYLE         Qt&apos;s window style, for example Fusion
  -stylesheet FILE     a Qt style sheet from a file
  -platform PLATFORM   Qt&apos;s window platform, for example xcb or wayland
  --                   the end of the options: only file names follow
  -h, --help           show this help
  --version            show the program&apos;s version and its licence

Other Qt options work as in every Qt program.
</translation>
    </message>
    <message>
        <source>Plików do otwarcia: %1, każdy w osobnym oknie.
Otworzyć wszystkie? Przy „Nie” otwarty zostanie tylko pierwszy.</source>
        <translation>Files to open: %1, each in a window of its own.
Open them all? With “No” only the first is opened.</translation>
    </message>
</context>
<context>
    <name>ProgrammerCommand</name>
    <message>
        <source>&amp;Programator...</source>
        <translation>Pro&amp;grammer...</translation>
    </message>
    <message>
        <source>Przerwij</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Nie można zapisać ustawień w pliku %1.
Wybrany programator działa do zamknięcia programu.</source>
        <translation>Cannot save the settings in the file %1.
The programmer chosen works until the program is closed.</translation>
    </message>
    <message>
        <source>Łączenie z programatorem...</source>
        <translation>Connecting to the programmer...</translation>
    </message>
    <message>
        <source>Firmware i dzwonek przesłane</source>
        <translation>Firmware and ringtone sent</translation>
    </message>
    <message>
        <source>Ostatnie programowanie dzwonka zostało przerwane, zanim się skończyło: dzwonek może być zapisany tylko częściowo. Zaprogramuj go jeszcze raz.</source>
        <translation>The last programming of the ringer was cut off before it finished: the ringer may be written only in part. Program it once more.</translation>
    </message>
</context>
<context>
    <name>ProgrammerDialog</name>
    <message>
        <source>Programator</source>
        <translation>Programmer</translation>
    </message>
    <message>
        <source>&amp;Kabel równoległy (LPT1)</source>
        <translation>Parallel &amp;cable (LPT1)</translation>
    </message>
    <message>
        <source>a&amp;vrdude</source>
        <translation>a&amp;vrdude</translation>
    </message>
    <message>
        <source>&amp;Programator (-c):</source>
        <translation>&amp;Programmer (-c):</translation>
    </message>
    <message>
        <source>P&amp;ort (-P):</source>
        <translation>P&amp;ort (-P):</translation>
    </message>
    <message>
        <source>&amp;Układ (-p):</source>
        <translation>P&amp;art (-p):</translation>
    </message>
    <message>
        <source>domyślna programatora</source>
        <translation>the programmer&apos;s default</translation>
    </message>
    <message>
        <source>Prędkość, &amp;bodów (-b):</source>
        <translation>Speed, &amp;baud (-b):</translation>
    </message>
    <message>
        <source>domyślny avrdude</source>
        <translation>avrdude&apos;s default</translation>
    </message>
    <message>
        <source>Okres zegara ISP w mikrosekundach (albo częstotliwość, np. 125kHz).
Dzwonek pracuje z zegarem 1 MHz: 8 µs (125 kHz) jest bezpieczne.
Domyślny zegar avrdude pasuje do układów od 4 MHz.</source>
        <translation>The ISP clock&apos;s period in microseconds (or a frequency, e.g. 125kHz).
The ringer runs on a 1 MHz clock: 8 µs (125 kHz) is safe.
avrdude&apos;s default clock suits chips of 4 MHz and more.</translation>
    </message>
    <message>
        <source>&amp;Zegar ISP, µs (-B):</source>
        <translation>ISP c&amp;lock, µs (-B):</translation>
    </message>
    <message>
        <source>Progr&amp;am avrdude:</source>
        <translation>avrdude progr&amp;am:</translation>
    </message>
    <message>
        <source>&amp;Sprawdź</source>
        <translation>&amp;Check</translation>
    </message>
    <message>
        <source>Sprawdzanie...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>Odpowiada %1 (sygnatura %2).</source>
        <translation>%1 answers (signature %2).</translation>
    </message>
    <message>
        <source> w oknie Układ → „Programator...”</source>
        <translation> in the window Chip → “Programmer...”</translation>
    </message>
    <message>
        <source>Odczytywanie list programatorów i układów z avrdude...</source>
        <translation>Reading the lists of programmers and chips from avrdude...</translation>
    </message>
    <message>
        <source>Program avrdude nie podał list programatorów i układów w ciągu %1 s. Identyfikatory można wpisać ręcznie.</source>
        <translation>The avrdude program did not give its lists of programmers and chips within %1 s. The identifiers can be typed by hand.</translation>
    </message>
</context>
<context>
    <name>PulseOutput</name>
    <message>
        <source>nie można uruchomić obsługi dźwięku.</source>
        <translation>the sound support cannot be started.</translation>
    </message>
    <message>
        <source>nie ma połączenia z serwerem dźwięku (%1).</source>
        <translation>there is no connection to the sound server (%1).</translation>
    </message>
    <message>
        <source>serwer dźwięku nie odtwarza dźwięku 44 100 Hz, mono, 16 bitów.</source>
        <translation>the sound server does not play 44 100 Hz, mono, 16-bit sound.</translation>
    </message>
    <message>
        <source>nie można otworzyć wyjścia dźwięku (%1).</source>
        <translation>the sound output cannot be opened (%1).</translation>
    </message>
    <message>
        <source>serwer dźwięku nie nagrywa dźwięku 44 100 Hz, mono, 16 bitów.</source>
        <translation>the sound server does not record 44 100 Hz, mono, 16-bit sound.</translation>
    </message>
    <message>
        <source>nie można otworzyć wejścia dźwięku (%1).</source>
        <translation>the sound input cannot be opened (%1).</translation>
    </message>
</context>
<context>
    <name>RecentMenu</name>
    <message>
        <source>&amp;Wyczyść listę</source>
        <translation>&amp;Clear the List</translation>
    </message>
    <message>
        <source>Pliku %1 już nie ma: usunięto go z listy ostatnio otwieranych.</source>
        <translation>The file %1 is gone: it was taken off the list of recent files.</translation>
    </message>
</context>
<context>
    <name>RingerReadback</name>
    <message>
        <source>Dzwonek odczytany</source>
        <translation>Ringer read</translation>
    </message>
    <message>
        <source>Dzwonek bez melodii</source>
        <translation>Ringer without a melody</translation>
    </message>
    <message>
        <source>Od&amp;czytaj dzwonek</source>
        <translation>Rea&amp;d the Ringer</translation>
    </message>
    <message>
        <source>Odczyt dzwonka zmienił melodię:</source>
        <translation>Reading the ringer changed the melody:</translation>
    </message>
</context>
<context>
    <name>RingerRuns</name>
    <message>
        <source>Wysyłanie dzwonka...</source>
        <translation>Sending the ringtone...</translation>
    </message>
    <message>
        <source>Weryfikacja dzwonka...</source>
        <translation>Verifying the ringtone...</translation>
    </message>
    <message>
        <source>Odczytywanie dzwonka...</source>
        <translation>Reading the ringer...</translation>
    </message>
    <message>
        <source>Dzwonek przesłany</source>
        <translation>Ringtone sent</translation>
    </message>
    <message>
        <source>Bład weryfikacji!</source>
        <translation>Verification error!</translation>
    </message>
    <message>
        <source>Błąd!</source>
        <translation>Error!</translation>
    </message>
</context>
<context>
    <name>RingerSession</name>
    <message>
        <source>Trwa już praca z dzwonkiem: poczekaj na jej koniec.</source>
        <translation>Work with the ringer is already in progress: wait for its end.</translation>
    </message>
</context>
<context>
    <name>RtttlCommands</name>
    <message>
        <source>Import RTTTL zmienił melodię:</source>
        <translation>The RTTTL import changed the melody:</translation>
    </message>
    <message>
        <source>Eksport RTTTL zmienił melodię:</source>
        <translation>The RTTTL export changed the melody:</translation>
    </message>
    <message>
        <source>&amp;Importuj RTTTL...</source>
        <translation>&amp;Import RTTTL...</translation>
    </message>
    <message>
        <source>&amp;Eksportuj RTTTL...</source>
        <translation>&amp;Export RTTTL...</translation>
    </message>
    <message>
        <source>Wklej RTTTL</source>
        <translation>Paste RTTTL</translation>
    </message>
    <message>
        <source>Pliki RTTTL (*.rtttl *.rtx *.txt);;Wszystkie pliki (*)</source>
        <translation>RTTTL files (*.rtttl *.rtx *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Pliki RTTTL (*.rtttl)</source>
        <translation>RTTTL files (*.rtttl)</translation>
    </message>
    <message>
        <source>Plik RTTTL zapisany</source>
        <translation>RTTTL file saved</translation>
    </message>
    <message>
        <source>Schowek nie zawiera tekstu: skopiuj do niego melodię RTTTL i wklej ją jeszcze raz.</source>
        <translation>The clipboard holds no text: copy an RTTTL melody into it and paste it again.</translation>
    </message>
</context>
<context>
    <name>StatusPanelWidget</name>
    <message>
        <source>Otwórz plik</source>
        <translation>Open a file</translation>
    </message>
</context>
<context>
    <name>TempoDialog1</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Tempo musi zawiera się w granicy
od 30 do 300</source>
        <translation>The tempo must lie in the range
from 30 to 300</translation>
    </message>
</context>
<context>
    <name>TuningCommand</name>
    <message>
        <source>Dostrój &amp;dzwonek...</source>
        <translation>&amp;Tune the Ringer...</translation>
    </message>
    <message>
        <source>Przytrzymaj przycisk dzwonka i włącz jego zasilanie (włóż baterie albo przełóż zworkę JP1): dzwonek zagra ton strojenia, A 880,28 Hz, przez 20 sekund.
Posłuchać go przez wejście dźwięku (mikrofon przy dzwonku)? „Nie”: wpiszesz częstotliwość zmierzoną stroikiem.</source>
        <translation>Hold the ringer&apos;s button down and switch its power on (put the batteries in or move the jumper JP1): the ringer will play the tuning tone, A 880.28 Hz, for 20 seconds.
Listen to it through the sound input (a microphone by the ringer)? “No”: you type the frequency a tuner measured.</translation>
    </message>
    <message>
        <source>Nie słychać tonu strojenia: %1
Wpisać częstotliwość zmierzoną stroikiem?</source>
        <translation>The tuning tone is not heard: %1
Type the frequency a tuner measured?</translation>
    </message>
    <message>
        <source>wejście dźwięku dało za mało nagrania.</source>
        <translation>the sound input gave too little of a recording.</translation>
    </message>
    <message>
        <source>w nagraniu nie ma tonu między %1 a %2 Hz.</source>
        <translation>the recording holds no tone between %1 and %2 Hz.</translation>
    </message>
    <message>
        <source>Częstotliwość tonu strojenia w hercach (nuta A, 880,28 Hz w czystym stroju):</source>
        <translation>The tuning tone&apos;s frequency in hertz (the note A, 880.28 Hz in true pitch):</translation>
    </message>
    <message>
        <source>avrdude nie odczytał kalibracji fabrycznej układu.</source>
        <translation>avrdude did not read the chip&apos;s factory calibration.</translation>
    </message>
    <message>
        <source>Dzwonek gra ton strojenia %1 Hz, %2 centów od czystego stroju (kalibracja OSCCAL %3).</source>
        <translation>The ringer plays the tuning tone at %1 Hz, %2 cents from true pitch (OSCCAL calibration %3).</translation>
    </message>
    <message>
        <source>
Jest nastrojony (do ±10 centów); nic nie zapisano.</source>
        <translation>
It is in tune (within ±10 cents); nothing was written.</translation>
    </message>
    <message>
        <source>
avrdude zapisze firmware dzwonka z kalibracją %1, z którą powinien grać %2 centów od czystego stroju, a potem melodię z edytora, jak przy zwykłym programowaniu (cały układ zostanie wymazany).%3
Potem włącz dzwonek znów z przytrzymanym przyciskiem i wybierz „Dostrój dzwonek...” jeszcze raz, by sprawdzić strój. Zapisać?</source>
        <translation>
avrdude will write the ringer&apos;s firmware with the calibration %1, with which it should play %2 cents from true pitch, and then the melody from the editor, as a plain programming does (the whole chip will be erased).%3
Then switch the ringer on again with the button held and choose “Tune the Ringer...” once more to check the pitch. Write it?</translation>
    </message>
    <message>
        <source>
Bliżej ten układ się nie dostroi: kalibracja jest na końcu jego zakresu.</source>
        <translation>
This chip will not tune any closer: the calibration is at the end of its range.</translation>
    </message>
    <message>
        <source>Nie można zapisać firmware z kalibracją w pliku %1: %2.</source>
        <translation>Cannot write the firmware with the calibration to the file %1: %2.</translation>
    </message>
    <message>
        <source>Kalibracja dzwonka odczytana</source>
        <translation>Ringer calibration read</translation>
    </message>
</context>
<context>
    <name>VirtualMain</name>
    <message>
        <source> (dzwonek wirtualny)</source>
        <translation> (virtual ringer)</translation>
    </message>
</context>
<context>
    <name>VirtualRingerInfo</name>
    <message>
        <source>Ten program nie łączy się z prawdziwym dzwonkiem: programuje dzwonek wirtualny.
Jego pamięć EEPROM jest zapisywana w pliku:
%1</source>
        <translation>This program does not connect to a real ringer: it programs a virtual ringer.
Its EEPROM is kept in the file:
%1</translation>
    </message>
    <message>
        <source>Dzwonek &amp;wirtualny...</source>
        <translation>&amp;Virtual Ringer...</translation>
    </message>
</context>
<context>
    <name>convert</name>
    <message>
        <source>Plik Intel HEX, wiersz %1: </source>
        <translation>Intel HEX file, line %1: </translation>
    </message>
    <message>
        <source>zapis po rekordzie końca.</source>
        <translation>a record after the end record.</translation>
    </message>
    <message>
        <source>to nie jest rekord (dwukropek i pary cyfr szesnastkowych).</source>
        <translation>this is not a record (a colon and pairs of hex digits).</translation>
    </message>
    <message>
        <source>długość rekordu nie zgadza się z liczbą bajtów.</source>
        <translation>the record&apos;s length does not match its number of bytes.</translation>
    </message>
    <message>
        <source>zła suma kontrolna.</source>
        <translation>wrong checksum.</translation>
    </message>
    <message>
        <source>rekord typu %1 nie jest obsługiwany (obraz ma tylko dane i koniec).</source>
        <translation>a record of type %1 is not supported (an image has only data and the end).</translation>
    </message>
    <message>
        <source>Plik Intel HEX nie ma rekordu końca (:00000001FF).</source>
        <translation>The Intel HEX file has no end record (:00000001FF).</translation>
    </message>
    <message>
        <source>Listing szesnastkowy, wiersz %1: „%2” nie jest bajtem (dwie cyfry szesnastkowe).</source>
        <translation>Hex listing, line %1: “%2” is not a byte (two hex digits).</translation>
    </message>
    <message>
        <source>Listing szesnastkowy ma %1 bajtów, a obraz ma ich 128.</source>
        <translation>The hex listing has %1 bytes, and an image has 128.</translation>
    </message>
    <message>
        <source>zapis nut</source>
        <translation>the note notation</translation>
    </message>
    <message>
        <source>obraz w postaci surowych bajtów</source>
        <translation>an image of raw bytes</translation>
    </message>
    <message>
        <source>obraz w formacie Intel HEX</source>
        <translation>an image in Intel HEX format</translation>
    </message>
    <message>
        <source>obraz w postaci listingu szesnastkowego</source>
        <translation>an image as a hex listing</translation>
    </message>
    <message>
        <source>Obraz ma %1 bajtów, a powinien mieć 128 albo tyle, ile cała pamięć EEPROM (256, 512, 1024, 2048 lub 4096), albo być zapisany w formacie Intel HEX lub jako listing szesnastkowy.</source>
        <translation>The image has %1 bytes; it should have 128, or as many as a whole EEPROM (256, 512, 1024, 2048 or 4096), or be written in Intel HEX format or as a hex listing.</translation>
    </message>
    <message>
        <source>Nagłówek tempa (bajty 0 i 1: %1 %2) nie odpowiada żadnemu tempu od 20 w górę.</source>
        <translation>The tempo header (bytes 0 and 1: %1 %2) matches no tempo of 20 or more.</translation>
    </message>
    <message>
        <source>Nuta nr %1: kod długości %2 nie odpowiada żadnej długości; przyjęto najbliższą, %3 (kod %4).</source>
        <translation>Note no. %1: the length code %2 matches no length; the nearest was taken, %3 (code %4).</translation>
    </message>
    <message>
        <source>Nuta nr %1: kod wysokości %2 nie odpowiada żadnej nucie; przyjęto najbliższą, %3 (kod %4).</source>
        <translation>Note no. %1: the pitch code %2 matches no note; the nearest was taken, %3 (code %4).</translation>
    </message>
    <message>
        <source>Bajty po końcu melodii (od bajtu %1) pominięto; nie wszystkie mają wartość FF.</source>
        <translation>The bytes after the melody&apos;s end (from byte %1) were left out; not all of them are FF.</translation>
    </message>
    <message>
        <source>Tempo %1 leży poza zakresem okna tempa (od 30 do 300), które go nie przyjmie</source>
        <translation>The tempo %1 lies outside the tempo window&apos;s range (30 to 300), which will not take it</translation>
    </message>
    <message>
        <source>; jest za szybkie dla dzwonka: nagłówek %1 %2 daje uderzenie 0 ms, więc dzwonek nie zagra żadnej nuty.</source>
        <translation>; it is too fast for the ringer: the header %1 %2 gives a beat of 0 ms, so the ringer will play no note.</translation>
    </message>
    <message>
        <source>%1,%2 ms</source>
        <translation>%1.%2 ms</translation>
    </message>
    <message>
        <source>; jest wolniejsze, niż dzwonek potrafi zagrać: zagra je najwolniej, jak potrafi, z ćwierćnutą %1 (około %2 na minutę).</source>
        <translation>; it is slower than the ringer can play: it will play it as slowly as it can, with a quarter note of %1 (about %2 a minute).</translation>
    </message>
    <message>
        <source>; dzwonek zagra je z ćwierćnutą %1 (około %2 na minutę).</source>
        <translation>; the ringer will play it with a quarter note of %1 (about %2 a minute).</translation>
    </message>
    <message>
        <source>Nuty po 63. pominięte (dzwonek mieści 63 nuty): %1.</source>
        <translation>Notes after the 63rd left out (the ringer holds 63 notes): %1.</translation>
    </message>
    <message>
        <source>dozwolone są 1, 2, 4, 8, 16 i 32 oraz krótsze (64, 128…)</source>
        <translation>1, 2, 4, 8, 16 and 32 are allowed, and shorter ones (64, 128…)</translation>
    </message>
    <message>
        <source>[długość] litera [#] [.] [oktawa] [.]</source>
        <translation>[length] letter [#] [.] [octave] [.]</translation>
    </message>
    <message>
        <source>Tekst RTTTL musi mieć postać nazwa:ustawienia:nuty albo ustawienia:nuty.</source>
        <translation>An RTTTL text must have the form name:settings:notes or settings:notes.</translation>
    </message>
    <message>
        <source>%1 (pozycja %2)</source>
        <translation>%1 (position %2)</translation>
    </message>
    <message>
        <source>Ustawienie nr %1 %2 nie ma postaci klucz=wartość.</source>
        <translation>Setting no. %1 %2 does not have the form key=value.</translation>
    </message>
    <message>
        <source>Ustawienie %1: długości %2 nie ma w RTTTL; %3.</source>
        <translation>Setting %1: RTTTL has no length %2; %3.</translation>
    </message>
    <message>
        <source>Ustawienie %1: oktawa musi być jedną cyfrą od 0 do 9.</source>
        <translation>Setting %1: the octave must be one digit from 0 to 9.</translation>
    </message>
    <message>
        <source>Ustawienie %1: tempo musi być dodatnią liczbą całkowitą.</source>
        <translation>Setting %1: the tempo must be a positive whole number.</translation>
    </message>
    <message>
        <source>Nuta nr %1 %2 (pozycja %3)</source>
        <translation>Note no. %1 %2 (position %3)</translation>
    </message>
    <message>
        <source>%1: długości %2 nie ma w RTTTL; %3.</source>
        <translation>%1: RTTTL has no length %2; %3.</translation>
    </message>
    <message>
        <source>%1 nie ma postaci nuty RTTTL: %2.</source>
        <translation>%1 does not have the form of an RTTTL note: %2.</translation>
    </message>
    <message>
        <source>Melodia przesunięta o %1 w górę, aby zmieściła się w oktawach 1–3 dzwonka.</source>
        <translation>The melody was moved %1 up to fit in the ringer&apos;s octaves 1–3.</translation>
    </message>
    <message>
        <source>Melodia przesunięta o %1 w dół, aby zmieściła się w oktawach 1–3 dzwonka.</source>
        <translation>The melody was moved %1 down to fit in the ringer&apos;s octaves 1–3.</translation>
    </message>
    <message>
        <source>oktawę</source>
        <translation>octave</translation>
    </message>
    <message>
        <source>oktawy</source>
        <translation>octaves</translation>
    </message>
    <message>
        <source>oktaw</source>
        <translation>octaves</translation>
    </message>
    <message>
        <source>Nuty, które i tak wychodziły poza oktawy 1–3, przeniesione o całe oktawy do najbliższej z nich: %1.</source>
        <translation>Notes that still lay outside octaves 1–3, moved by whole octaves into the nearest of them: %1.</translation>
    </message>
    <message>
        <source>Nuty krótsze niż trzydziestodwójka zagrane jako trzydziestodwójki: %1.</source>
        <translation>Notes shorter than a thirty-second note played as thirty-second notes: %1.</translation>
    </message>
    <message>
        <source>Trzydziestodwójki z kropką zagrane bez kropki (dzwonek nie gra trzydziestodwójek z kropką): %1.</source>
        <translation>Dotted thirty-second notes played without the dot (the ringer plays no dotted thirty-second notes): %1.</translation>
    </message>
    <message>
        <source>Tempo %1 nie da się zapisać w RTTTL: musi być dodatnie.</source>
        <translation>The tempo %1 cannot be written in RTTTL: it must be positive.</translation>
    </message>
    <message>
        <source>Nuty bez wysokości pominięte (RTTTL nie ma takich nut): nr %1.</source>
        <translation>Notes without a pitch left out (RTTTL has no such notes): no. %1.</translation>
    </message>
    <message>
        <source>plik MIDI</source>
        <translation>a MIDI file</translation>
    </message>
    <message>
        <source>nuta</source>
        <translation>note</translation>
    </message>
    <message>
        <source>nuty</source>
        <translation>notes</translation>
    </message>
    <message>
        <source>nut</source>
        <translation>notes</translation>
    </message>
    <message>
        <source>ścieżka %1</source>
        <translation>track %1</translation>
    </message>
    <message>
        <source>ścieżka %1 „%2”</source>
        <translation>track %1 “%2”</translation>
    </message>
    <message>
        <source>, kanał %1</source>
        <translation>, channel %1</translation>
    </message>
    <message>
        <source> (perkusja)</source>
        <translation> (drums)</translation>
    </message>
    <message>
        <source>: %1, od %2 do %3</source>
        <translation>: %1, from %2 to %3</translation>
    </message>
    <message>
        <source>Zaimportowano partię: %1.</source>
        <translation>Imported the part: %1.</translation>
    </message>
    <message>
        <source>Plik nie podaje tempa: przyjęto 120, domyślne tempo plików MIDI.</source>
        <translation>The file gives no tempo: 120 was taken, the default tempo of MIDI files.</translation>
    </message>
    <message>
        <source>Tempo: %1 na minutę, pierwsze tempo pliku.</source>
        <translation>Tempo: %1 a minute, the file&apos;s first tempo.</translation>
    </message>
    <message>
        <source>ćwierćnuta</source>
        <translation>quarter note</translation>
    </message>
    <message>
        <source>ćwierćnuty</source>
        <translation>quarter notes</translation>
    </message>
    <message>
        <source>ćwierćnut</source>
        <translation>quarter notes</translation>
    </message>
    <message>
        <source>Plik zmienia tempo %1; melodia ma jedno tempo, %2, a nuty trwają tyle, ile w pliku.</source>
        <translation>The file changes its tempo %1; the melody has one tempo, %2, and the notes last as long as in the file.</translation>
    </message>
    <message>
        <source>raz</source>
        <translation>time</translation>
    </message>
    <message>
        <source>razy</source>
        <translation>times</translation>
    </message>
    <message>
        <source>Cisza przed pierwszą nutą (%1) pominięta.</source>
        <translation>The silence before the first note (%1) left out.</translation>
    </message>
    <message>
        <source>Długości zaokrąglone do długości dzwonka (od trzydziestodwójki do całej nuty z kropką): %1, najwięcej o %2.</source>
        <translation>Lengths rounded to the ringer&apos;s lengths (from a thirty-second note to a dotted whole note): %1, by at most %2.</translation>
    </message>
    <message>
        <source>Nuty dłuższe niż cała nuta z kropką skrócone do niej, resztę wypełnia pauza: %1.</source>
        <translation>Notes longer than a dotted whole note shortened to it, a rest filling what is left: %1.</translation>
    </message>
    <message>
        <source>Z nut granych naraz zostaje najwyższa; nuty pominięte albo skrócone przez wyższe: %1.</source>
        <translation>Of the notes played together the highest stays; notes left out or cut short by higher ones: %1.</translation>
    </message>
    <message>
        <source>Kanał 10 to perkusja: wysokość jej nut oznacza instrument, nie dźwięk, więc z tej partii zostaje rytm.</source>
        <translation>Channel 10 is drums: the pitch of its notes means an instrument, not a sound, so what stays of this part is its rhythm.</translation>
    </message>
    <message>
        <source>Plik MIDI, bajt %1: %2; nic nie zaimportowano.</source>
        <translation>MIDI file, byte %1: %2; nothing was imported.</translation>
    </message>
    <message>
        <source>bajt</source>
        <translation>byte</translation>
    </message>
    <message>
        <source>bajty</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>bajtów</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>bajt danych %1 bez bajtu stanu przed nim</source>
        <translation>data byte %1 with no status byte before it</translation>
    </message>
    <message>
        <source>bajt stanu %1 nie może wystąpić w pliku MIDI</source>
        <translation>status byte %1 cannot occur in a MIDI file</translation>
    </message>
    <message>
        <source>program %1</source>
        <translation>program %1</translation>
    </message>
    <message>
        <source>zdarzenie sięga poza koniec ścieżki</source>
        <translation>an event reaches past the end of the track</translation>
    </message>
    <message>
        <source>liczba o zmiennej długości ma ponad 4 bajty</source>
        <translation>a variable-length number has more than 4 bytes</translation>
    </message>
    <message>
        <source>długość zdarzenia (%1) sięga poza koniec ścieżki</source>
        <translation>the event&apos;s length (%1) reaches past the end of the track</translation>
    </message>
    <message>
        <source>bajt danych %1 ma ustawiony najwyższy bit</source>
        <translation>data byte %1 has its highest bit set</translation>
    </message>
    <message>
        <source>zdarzenie tempa ma %1 zamiast 3</source>
        <translation>a tempo event has %1 instead of 3</translation>
    </message>
    <message>
        <source>tempo 0 mikrosekund na ćwierćnutę</source>
        <translation>a tempo of 0 microseconds a quarter note</translation>
    </message>
    <message>
        <source>Plik MIDI ma ponad %1 MiB, za dużo na melodię dzwonka; nic nie zaimportowano.</source>
        <translation>The MIDI file is over %1 MiB, too much for a ringer&apos;s melody; nothing was imported.</translation>
    </message>
    <message>
        <source>brak nagłówka MThd, to nie jest plik MIDI</source>
        <translation>no MThd header, this is not a MIDI file</translation>
    </message>
    <message>
        <source>nagłówek urywa się przed swoją długością</source>
        <translation>the header breaks off before its length</translation>
    </message>
    <message>
        <source>nagłówek ma %1, a powinien mieć co najmniej 6</source>
        <translation>the header has %1, but it should have at least 6</translation>
    </message>
    <message>
        <source>długość nagłówka (%1) sięga poza koniec pliku</source>
        <translation>the header&apos;s length (%1) reaches past the end of the file</translation>
    </message>
    <message>
        <source>Plik MIDI formatu 2 (niezależne sekwencje, każda z własnym czasem) nie jest obsługiwany: zapisz go w programie muzycznym jako format 0 albo 1.</source>
        <translation>A MIDI file of format 2 (independent sequences, each with its own time) is not supported: save it in a music program as format 0 or 1.</translation>
    </message>
    <message>
        <source>nieznany format %1 (znane są 0, 1 i 2)</source>
        <translation>unknown format %1 (0, 1 and 2 are known)</translation>
    </message>
    <message>
        <source>Plik MIDI liczy czas w klatkach SMPTE, nie w częściach ćwierćnuty; taki czas nie jest obsługiwany: zapisz plik w programie muzycznym z podziałem ćwierćnuty.</source>
        <translation>The MIDI file counts its time in SMPTE frames, not in parts of a quarter note; such time is not supported: save the file in a music program with the quarter note divided.</translation>
    </message>
    <message>
        <source>podział ćwierćnuty wynosi 0</source>
        <translation>the quarter note&apos;s division is 0</translation>
    </message>
    <message>
        <source>plik nie ma żadnej ścieżki</source>
        <translation>the file has no track at all</translation>
    </message>
    <message>
        <source>nagłówek zapowiada %1, a plik kończy się po %2</source>
        <translation>the header announces %1, but the file ends after %2</translation>
    </message>
    <message>
        <source>ścieżkę</source>
        <translation>track</translation>
    </message>
    <message>
        <source>ścieżki</source>
        <translation>tracks</translation>
    </message>
    <message>
        <source>ścieżek</source>
        <translation>tracks</translation>
    </message>
    <message>
        <source>długość fragmentu (%1) sięga poza koniec pliku</source>
        <translation>the chunk&apos;s length (%1) reaches past the end of the file</translation>
    </message>
</context>
<context>
    <name>melody</name>
    <message>
        <source>Melodia jest za długa: ponad 4 GiB tekstu.</source>
        <translation>The melody is too long: more than 4 GiB of text.</translation>
    </message>
    <message>
        <source>Nieprawidłowe tempo: %1. Tempo musi być dodatnie.</source>
        <translation>Invalid tempo: %1. The tempo must be positive.</translation>
    </message>
</context>
<context>
    <name>platform</name>
    <message>
        <source>Brak konwersji tekstu ze strony kodowej 1250 w tym systemie (iconv).</source>
        <translation>This system cannot convert text from code page 1250 (iconv).</translation>
    </message>
    <message>
        <source>Bajt %1 nie należy do strony kodowej 1250.</source>
        <translation>The byte %1 is not part of code page 1250.</translation>
    </message>
    <message>
        <source>Tekst zawiera niepoprawny ciąg UTF-8 (bajt %1) w wierszu %2.</source>
        <translation>The text holds an invalid UTF-8 sequence (byte %1) in line %2.</translation>
    </message>
    <message>
        <source>Znak „%1” (%2) w wierszu %3 nie istnieje w stronie kodowej 1250. Usuń go lub zastąp innym.</source>
        <translation>The character “%1” (%2) in line %3 does not exist in code page 1250. Remove it or replace it with another.</translation>
    </message>
    <message>
        <source>nie ma takiego pliku ani folderu</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>brak uprawnień</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>to jest folder, nie plik</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>część ścieżki nie jest folderem</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>brak miejsca na dysku</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>przekroczony przydział miejsca na dysku</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>system plików jest tylko do odczytu</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>za długa nazwa</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>za dużo dowiązań symbolicznych</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>za dużo otwartych plików</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>przekroczony dopuszczalny rozmiar pliku</source>
        <translation>the file size limit is exceeded</translation>
    </message>
    <message>
        <source>błąd wejścia-wyjścia</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>plik jest zajęty</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>brak urządzenia</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>nieprawidłowe wywołanie</source>
        <translation>invalid call</translation>
    </message>
    <message>
        <source>przerwane przez sygnał</source>
        <translation>interrupted by a signal</translation>
    </message>
    <message>
        <source>zasób chwilowo niedostępny</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>za mało pamięci</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>przekroczony czas oczekiwania</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>błąd systemowy %1 (nr %2)</source>
        <translation>system error %1 (no. %2)</translation>
    </message>
    <message>
        <source>błąd systemowy (nr %1)</source>
        <translation>system error (no. %1)</translation>
    </message>
    <message>
        <source>Dołącz do grupy lp poleceniem: sudo usermod -aG lp $USER, a potem wyloguj się i zaloguj ponownie.</source>
        <translation>Join the lp group with the command: sudo usermod -aG lp $USER, then log out and log in again.</translation>
    </message>
    <message>
        <source>Komputer bez portu równoległego zaprogramuje dzwonek programatorem USB przez avrdude: Układ → „Programator...”.</source>
        <translation>A computer without a parallel port programs the ringer with a USB programmer through avrdude: Chip → “Programmer...”.</translation>
    </message>
    <message>
        <source>Zamknij program, który używa portu (albo wyładuj sterownik drukarki poleceniem: sudo modprobe -r lp), i spróbuj ponownie.</source>
        <translation>Close the program that uses the port (or unload the printer driver with the command: sudo modprobe -r lp), and try again.</translation>
    </message>
    <message>
        <source>Nie można otworzyć portu równoległego %1: </source>
        <translation>Cannot open the parallel port %1: </translation>
    </message>
    <message>
        <source>nie ma takiego pliku urządzenia. Sprawdź, czy komputer ma port równoległy. </source>
        <translation>there is no such device file. Check that the computer has a parallel port. </translation>
    </message>
    <message>
        <source>sterownik ppdev nie jest załadowany albo port nie istnieje. </source>
        <translation>the ppdev driver is not loaded or the port does not exist. </translation>
    </message>
    <message>
        <source>brak uprawnień do pliku urządzenia. </source>
        <translation>no permission for the device file. </translation>
    </message>
    <message>
        <source>port jest zajęty przez inny program lub sterownik. </source>
        <translation>the port is held by another program or driver. </translation>
    </message>
    <message>
        <source>Nie można zająć portu równoległego %1: </source>
        <translation>Cannot claim the parallel port %1: </translation>
    </message>
    <message>
        <source>używa go inny program (na przykład sterownik drukarki, avrdude albo drugie okno tego programu), który nie zwolnił go przez %1 s. </source>
        <translation>another program uses it (for example the printer driver, avrdude or a second window of this program) and did not release it for %1 s. </translation>
    </message>
    <message>
        <source>port nie istnieje albo zajął go na wyłączność inny program lub sterownik. </source>
        <translation>the port does not exist, or another program or driver holds it exclusively. </translation>
    </message>
    <message>
        <source>Nie można zająć portu równoległego %1: nie udało się nastawić zegara, który ogranicza czekanie na port (%2). Spróbuj ponownie, a jeśli to się powtarza, uruchom program ponownie.</source>
        <translation>Cannot claim the parallel port %1: the timer that limits the wait for the port could not be set (%2). Try again, and if it happens again, restart the program.</translation>
    </message>
    <message>
        <source>Port równoległy %1 nie został zajęty przed dostępem do niego: to błąd programu.</source>
        <translation>The parallel port %1 was not claimed before it was accessed: this is a bug in the program.</translation>
    </message>
    <message>
        <source>Błąd portu równoległego %1 podczas %2: %3. Sprawdź, czy inny program lub sterownik nie zajął portu, i spróbuj ponownie.</source>
        <translation>Error of the parallel port %1 while %2: %3. Check that no other program or driver has taken the port, and try again.</translation>
    </message>
    <message>
        <source>Nieobsługiwany odczyt z adresu portu %1: czytany jest tylko rejestr stanu %2 portu %3.</source>
        <translation>Unsupported read from the port address %1: only the status register %2 of the port %3 is read.</translation>
    </message>
    <message>
        <source>odczytu rejestru stanu</source>
        <translation>reading the status register</translation>
    </message>
    <message>
        <source>Nieobsługiwany zapis pod adres portu %1: zapisywany jest tylko rejestr danych %2 portu %3.</source>
        <translation>Unsupported write to the port address %1: only the data register %2 of the port %3 is written.</translation>
    </message>
    <message>
        <source>zapisu rejestru danych</source>
        <translation>writing the data register</translation>
    </message>
    <message>
        <source>Nie można zapisać</source>
        <translation>Cannot save</translation>
    </message>
    <message>
        <source>Nie można utworzyć</source>
        <translation>Cannot create</translation>
    </message>
    <message>
        <source>Nie można otworzyć</source>
        <translation>Cannot open</translation>
    </message>
    <message>
        <source>Nie można odczytać</source>
        <translation>Cannot read</translation>
    </message>
    <message>
        <source>pliku „%1”</source>
        <translation>the file “%1”</translation>
    </message>
    <message>
        <source>plik zmienił się w trakcie zapisu; spróbuj ponownie</source>
        <translation>the file changed while it was being saved; try again</translation>
    </message>
    <message>
        <source>dowiązanie symboliczne prowadzi do nieistniejącego pliku „%1”</source>
        <translation>the symbolic link leads to the file “%1”, which does not exist</translation>
    </message>
    <message>
        <source>dowiązanie symboliczne „%1” w folderze wspólnym „%2” należy do innego użytkownika, więc nie zostanie użyte</source>
        <translation>the symbolic link “%1” in the shared folder “%2” belongs to another user, so it will not be used</translation>
    </message>
    <message>
        <source>żaden program nie czyta z tego potoku</source>
        <translation>no program reads from this pipe</translation>
    </message>
    <message>
        <source>plik trzeba zapisać w miejscu, a nie da się sprawdzić, czy nowa treść się w nim zmieści, więc został bez zmian. Zapisz go w innym folderze lub pod inną nazwą</source>
        <translation>the file must be saved in place, and whether the new content fits cannot be checked, so it was left unchanged. Save it in another folder or under another name</translation>
    </message>
    <message>
        <source>brak prawa zapisu do tego pliku</source>
        <translation>no permission to write this file</translation>
    </message>
    <message>
        <source>to nie jest zwykły plik</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>plik jest za duży dla edytora (ponad %1)</source>
        <translation>the file is too large for the editor (more than %1)</translation>
    </message>
    <message>
        <source>standardowego wejścia</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>ponad %1 danych, za dużo na melodię</source>
        <translation>more than %1 of data, too much for a melody</translation>
    </message>
    <message>
        <source>Nie zapisano pliku „%1”. %2</source>
        <translation>The file “%1” was not saved. %2</translation>
    </message>
    <message>
        <source>nazwa kończy się ukośnikiem, a tak nazywa się tylko folder</source>
        <translation>the name ends with a slash, and only a folder is named so</translation>
    </message>
    <message>
        <source>„</source>
        <translation>“</translation>
    </message>
    <message>
        <source>”</source>
        <translation>”</translation>
    </message>
    <message>
        <source>Załaduj sterowniki portu poleceniem: sudo modprobe -a parport_pc ppdev.</source>
        <translation>Load the port&apos;s drivers with the command: sudo modprobe -a parport_pc ppdev.</translation>
    </message>
    <message>
        <source>Licencja GPLv3+: GNU GPL wersja 3 albo późniejsza &lt;https://gnu.org/licenses/gpl.html&gt;.
To jest wolne oprogramowanie: masz prawo je zmieniać i rozpowszechniać.
Autorzy nie dają ŻADNYCH GWARANCJI w granicach dozwolonych prawem.
</source>
        <translation>License GPLv3+: GNU GPL version 3 or later &lt;https://gnu.org/licenses/gpl.html&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</translation>
    </message>
</context>
<context>
    <name>sim</name>
    <message>
        <source>Wirtualny dzwonek: nieobsługiwany odczyt z adresu portu %1.</source>
        <translation>Virtual ringer: unsupported read from the port address %1.</translation>
    </message>
    <message>
        <source>Wirtualny dzwonek: nieobsługiwany zapis pod adres portu %1.</source>
        <translation>Virtual ringer: unsupported write to the port address %1.</translation>
    </message>
    <message>
        <source>Nie można wczytać pamięci EEPROM wirtualnego dzwonka z pliku %1: %2. %3, aby zacząć od czystej pamięci.</source>
        <translation>Cannot load the virtual ringer&apos;s EEPROM from the file %1: %2. %3 to start with an erased memory.</translation>
    </message>
    <message>
        <source>Usuń go</source>
        <translation>Remove it</translation>
    </message>
    <message>
        <source>Nadaj sobie prawo odczytu tego pliku albo usuń go</source>
        <translation>Give yourself permission to read this file, or remove it</translation>
    </message>
    <message>
        <source>plik musi mieć dokładnie %1 bajtów</source>
        <translation>the file must have exactly %1 bytes</translation>
    </message>
    <message>
        <source>Nie zapisano pamięci EEPROM wirtualnego dzwonka. </source>
        <translation>The virtual ringer&apos;s EEPROM was not saved. </translation>
    </message>
</context>
<context>
    <name>sound</name>
    <message>
        <source>%1 godz. %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Melodia z tego obrazu trwałaby %1, a odsłuch obejmuje najwyżej %2 minut.</source>
        <translation>The melody of this image would last %1, and playback covers at most %2 minutes.</translation>
    </message>
    <message>
        <source>Melodia jest za długa na plik WAV: ma %1 próbek, a plik WAV mieści najwyżej %2.</source>
        <translation>The melody is too long for a WAV file: it has %1 samples, and a WAV file holds at most %2.</translation>
    </message>
</context>
<context>
    <name>tuning</name>
    <message>
        <source>wiersz %1 pliku HEX: %2</source>
        <translation>line %1 of the HEX file: %2</translation>
    </message>
    <message>
        <source>rekord po rekordzie końca pliku</source>
        <translation>a record after the end-of-file record</translation>
    </message>
    <message>
        <source>to nie rekord Intel HEX</source>
        <translation>not an Intel HEX record</translation>
    </message>
    <message>
        <source>znak, który nie jest cyfrą szesnastkową</source>
        <translation>a character that is not a hexadecimal digit</translation>
    </message>
    <message>
        <source>długość rekordu się nie zgadza</source>
        <translation>the record&apos;s length does not match</translation>
    </message>
    <message>
        <source>zła suma kontrolna</source>
        <translation>a wrong checksum</translation>
    </message>
    <message>
        <source>rekord adresu złej długości</source>
        <translation>an address record of the wrong length</translation>
    </message>
    <message>
        <source>brak rekordu końca pliku</source>
        <translation>no end-of-file record</translation>
    </message>
</context>
<context>
    <name>ui::FileDialog</name>
    <message numerus="yes">
        <source>%n bajtów</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
</TS>
