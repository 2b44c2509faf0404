<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl_PL">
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
        <source>Załaduj sterowniki portu poleceniem: sudo modprobe parport_pc ppdev.</source>
        <translation>Load the port&apos;s drivers with the command: sudo modprobe parport_pc ppdev.</translation>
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
