<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>geodatum::TFilePanel</name>
    <message>
        <location filename="../file_panel.cpp" line="65"/>
        <source>A file</source>
        <translation>Um arquivo</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="71"/>
        <source>&amp;Input file:</source>
        <translation>Arquivo de &amp;entrada:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="89"/>
        <source>De&amp;limiter:</source>
        <translation>De&amp;limitador:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="90"/>
        <source>&amp;Header lines:</source>
        <translation>Linhas de ca&amp;beçalho:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="94"/>
        <source>L&amp;atitude column:</source>
        <translation>L&amp;atitude na coluna:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="95"/>
        <source>Lo&amp;ngitude column:</source>
        <translation>Lo&amp;ngitude na coluna:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="96"/>
        <source>H&amp;eight column:</source>
        <translation>Altura na col&amp;una:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="102"/>
        <source>&amp;Output file:</source>
        <translation>Arquivo de &amp;saída:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="138"/>
        <source>The file to convert: a column file of coordinates, or a GIS dataset</source>
        <translation>O arquivo a converter: um arquivo de coordenadas em colunas ou um conjunto de dados SIG</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="142"/>
        <source>&amp;Browse…</source>
        <translation>Pro&amp;curar…</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="148"/>
        <location filename="../file_panel.cpp" line="158"/>
        <location filename="../file_panel.cpp" line="167"/>
        <location filename="../file_panel.cpp" line="168"/>
        <location filename="../file_panel.cpp" line="169"/>
        <location filename="../file_panel.cpp" line="318"/>
        <location filename="../file_panel.cpp" line="368"/>
        <source>automatic</source>
        <translation>automático</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="149"/>
        <location filename="../file_panel.cpp" line="368"/>
        <location filename="../file_panel.cpp" line="375"/>
        <source>comma</source>
        <translation>vírgula</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="150"/>
        <location filename="../file_panel.cpp" line="368"/>
        <source>semicolon</source>
        <translation>ponto e vírgula</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="151"/>
        <location filename="../file_panel.cpp" line="369"/>
        <source>tab</source>
        <translation>tabulação</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="152"/>
        <location filename="../file_panel.cpp" line="369"/>
        <source>blanks</source>
        <translation>espaços</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="153"/>
        <source>&amp;Decimal comma</source>
        <translation>&amp;Vírgula decimal</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="192"/>
        <source>Layer</source>
        <translation>Camada</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="192"/>
        <source>Geometry</source>
        <translation>Geometria</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="192"/>
        <source>Features</source>
        <translation>Feições</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="192"/>
        <source>Declared system</source>
        <translation>Sistema declarado</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="199"/>
        <source>The layers of the GIS dataset: each is converted, with its fields, into a layer of the same name</source>
        <translation>As camadas do conjunto de dados SIG: cada uma é convertida, com seus campos, numa camada de mesmo nome</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="213"/>
        <source>The converted file; its extension picks a GIS dataset&apos;s format</source>
        <translation>O arquivo convertido; a extensão escolhe o formato de um conjunto de dados SIG</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="223"/>
        <source>C&amp;ancel</source>
        <translation>C&amp;ancelar</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="225"/>
        <source>Stop the conversion (Esc): the output is left as it was</source>
        <translation>Interromper a conversão (Esc): a saída fica como estava</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="241"/>
        <source>What the last conversion did: the points converted, the operations used and the lines left out</source>
        <translation>O que a última conversão fez: os pontos convertidos, as operações usadas e as linhas deixadas de fora</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="318"/>
        <source>none</source>
        <translation>nenhuma</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="372"/>
        <source>Delimiter: %1; decimal mark: %2; data from line %3; coordinates in columns %4 and %5</source>
        <translation>Delimitador: %1; separador decimal: %2; dados a partir da linha %3; coordenadas nas colunas %4 e %5</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="545"/>
        <source>Leave features no operation converts out and &amp;go on</source>
        <translation>Deixar de fora as feições que nenhuma operação converte e &amp;seguir</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="551"/>
        <source>A GIS dataset: every vertex of its layers is converted, fields and layers kept; the output&apos;s extension picks the format (.gpkg, .shp, .geojson, .json, .kml, .gpx, .fgb).</source>
        <translation>Um conjunto de dados SIG: cada vértice das suas camadas é convertido, com os campos e as camadas mantidos; a extensão da saída escolhe o formato (.gpkg, .shp, .geojson, .json, .kml, .gpx, .fgb).</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="578"/>
        <source>none (a table)</source>
        <translation>nenhuma (uma tabela)</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="578"/>
        <source>line</source>
        <translation>linha</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="579"/>
        <source>polygon</source>
        <translation>polígono</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="579"/>
        <source>multipoint</source>
        <translation>multiponto</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="579"/>
        <source>multiline</source>
        <translation>multilinha</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="580"/>
        <source>multipolygon</source>
        <translation>multipolígono</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="580"/>
        <source>collection</source>
        <translation>coleção</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="580"/>
        <source>any geometry</source>
        <translation>qualquer geometria</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="590"/>
        <source>%1 with heights</source>
        <translation>%1 com alturas</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="598"/>
        <source>%1 (no EPSG code)</source>
        <translation>%1 (sem código EPSG)</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="600"/>
        <source>none declared</source>
        <translation>nenhum declarado</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="603"/>
        <source>unknown</source>
        <translation>desconhecida</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="654"/>
        <source>Converting… %1 features</source>
        <translation>Convertendo… %1 feições</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="142"/>
        <source>%1 of %2 features converted into %3 in %4 s.</source>
        <translation>%1 de %2 feições convertidas em %3 em %4 s.</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="148"/>
        <source>Vertices by layer and operation:</source>
        <translation>Vértices por camada e operação:</translation>
    </message>
    <message numerus="yes">
        <source>%n feature(s) left out:</source>
        <translation type="vanished">
            <numerusform>%n feição deixada de fora:</numerusform>
            <numerusform>%n feições deixadas de fora:</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="177"/>
        <location filename="../file_panel.cpp" line="546"/>
        <source>Leave bad lines out and &amp;go on</source>
        <translation>Deixar de fora as linhas ruins e se&amp;guir</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="216"/>
        <source>B&amp;rowse…</source>
        <translation>Escol&amp;her…</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="219"/>
        <source>Con&amp;vert</source>
        <translation>Converte&amp;r</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="vanished">Cancelar</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="247"/>
        <source>The summary of a conversion appears here.</source>
        <translation>O resumo da conversão aparece aqui.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="436"/>
        <source>Choose two systems.</source>
        <translation>Escolha dois sistemas.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="355"/>
        <source>Cannot read %1: %2</source>
        <translation>Não foi possível ler %1: %2</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="375"/>
        <location filename="../file_panel.cpp" line="578"/>
        <source>point</source>
        <translation>ponto</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="380"/>
        <source>, height in column %1</source>
        <translation>, altura na coluna %1</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="392"/>
        <source>No line of coordinates in the first lines.</source>
        <translation>Nenhuma linha de coordenadas nas primeiras linhas.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="396"/>
        <source>Line %1: %2</source>
        <translation>Linha %1: %2</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="418"/>
        <source>Choose the input file and the output file.</source>
        <translation>Escolha o arquivo de entrada e o de saída.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="422"/>
        <source>%1 does not exist.</source>
        <translation>%1 não existe.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="429"/>
        <source>The output cannot be the input file.</source>
        <translation>A saída não pode ser o arquivo de entrada.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="473"/>
        <source>Converting…</source>
        <translation>Convertendo…</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="505"/>
        <source>Converting… %1 points</source>
        <translation>Convertendo… %1 pontos</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="94"/>
        <source>%1 of %2 points converted into %3 in %4 s.</source>
        <translation>%1 de %2 pontos convertidos em %3 em %4 s.</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="100"/>
        <source>Operations used:</source>
        <translation>Operações usadas:</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="45"/>
        <source>Cancelled: %1 was left as it was.</source>
        <translation>Cancelado: %1 ficou como estava.</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="77"/>
        <source>The conversion failed: %1</source>
        <translation>A conversão falhou: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="81"/>
        <source>%1 was left as it was.</source>
        <translation>%1 ficou como estava.</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) left out:</source>
        <translation type="vanished">
            <numerusform>%n linha deixada de fora:</numerusform>
            <numerusform>%n linhas deixadas de fora:</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="52"/>
        <source>line %1, column %2: %3</source>
        <translation>linha %1, coluna %2: %3</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="58"/>
        <source>line %1: %2</source>
        <translation>linha %1: %2</translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/job_summary.cpp" line="113"/>
        <source>%Ln line(s) left out:</source>
        <translation>
            <numerusform>%Ln linha deixada de fora:</numerusform>
            <numerusform>%Ln linhas deixadas de fora:</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="121"/>
        <source>warning: line %1: %2</source>
        <translation>aviso: linha %1: %2</translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/job_summary.cpp" line="156"/>
        <source>%Ln feature(s) left out:</source>
        <translation>
            <numerusform>%Ln feição deixada de fora:</numerusform>
            <numerusform>%Ln feições deixadas de fora:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>geodatum::TLocatorWidget</name>
    <message>
        <location filename="../locator_widget.cpp" line="214"/>
        <source>Area of use: %1</source>
        <translation>Área de uso: %1</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="217"/>
        <source>Same datum: a conversion, exact wherever it computes</source>
        <translation>Mesmo datum: uma conversão, exata onde quer que se aplique</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="220"/>
        <source>No operation converted the point</source>
        <translation>Nenhuma operação converteu o ponto</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="225"/>
        <source>The areas of use of the operations between the two systems</source>
        <translation>As áreas de uso das operações entre os dois sistemas</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="235"/>
        <source>Operation&apos;s area</source>
        <translation>Área da operação</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="239"/>
        <source>Other operations&apos; areas</source>
        <translation>Áreas das outras operações</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="239"/>
        <source>Operations&apos; areas</source>
        <translation>Áreas das operações</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="242"/>
        <source>Grid cells with data</source>
        <translation>Células da grade com dados</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="245"/>
        <source>Point</source>
        <translation>Ponto</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="319"/>
        <source>%1°S</source>
        <translation>%1°S</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="319"/>
        <source>%1°N</source>
        <translation>%1°N</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="321"/>
        <source>%1°W</source>
        <translation>%1°O</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="321"/>
        <source>%1°E</source>
        <translation>%1°L</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="376"/>
        <source>Grid: %1</source>
        <translation>Grade: %1</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="378"/>
        <source>For orientation only: the areas are PROJ&apos;s bounding boxes of the operations, the outline of Brazil is Natural Earth&apos;s at 1:110 million.</source>
        <translation>Apenas para orientação: as áreas são os retângulos envolventes das operações segundo o PROJ, e o contorno do Brasil é o do Natural Earth na escala de 1:110 milhões.</translation>
    </message>
</context>
<context>
    <name>geodatum::TMessageWords</name>
    <message>
        <location filename="../../official_text/message_words.cpp" line="53"/>
        <source>latitude</source>
        <translation>latitude</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="54"/>
        <source>longitude</source>
        <translation>longitude</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="55"/>
        <source>easting</source>
        <translation>E (leste)</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="56"/>
        <source>northing</source>
        <translation>N (norte)</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="57"/>
        <source>height</source>
        <translation>altura</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="76"/>
        <source>Invalid number: &apos;%1&apos;</source>
        <translation>Número inválido: &apos;%1&apos;</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="81"/>
        <source>unexpected character &apos;%1&apos; (%2): %3</source>
        <translation>caractere inesperado &apos;%1&apos; (%2): %3</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="85"/>
        <source>minutes must not exceed 60: %1</source>
        <translation>os minutos não podem passar de 60: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="89"/>
        <source>seconds must not exceed 60: %1</source>
        <translation>os segundos não podem passar de 60: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="93"/>
        <source>a sign and a hemisphere letter together: %1</source>
        <translation>sinal e letra de hemisfério juntos: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="99"/>
        <source>a longitude&apos;s letter in a latitude: %1</source>
        <translation>letra de longitude numa latitude: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="104"/>
        <source>a latitude&apos;s letter in a longitude: %1</source>
        <translation>letra de latitude numa longitude: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="109"/>
        <source>latitude out of range (-90 to 90): %1</source>
        <translation>latitude fora do intervalo (-90 a 90): %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="113"/>
        <source>longitude out of range (-360 to 360): %1</source>
        <translation>longitude fora do intervalo (-360 a 360): %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="118"/>
        <source>Type two values: latitude and longitude.</source>
        <translation>Digite dois valores: latitude e longitude.</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="124"/>
        <source>Type two values: easting and northing.</source>
        <translation>Digite dois valores: E (leste) e N (norte).</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="128"/>
        <source>The text reads as two points in more than one way.</source>
        <translation>O texto pode ser lido como dois pontos de mais de uma maneira.</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="133"/>
        <source>No operation from %1 to %2 covers the point at latitude %3, longitude %4.</source>
        <translation>Nenhuma operação de %1 para %2 cobre o ponto de latitude %3, longitude %4.</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="139"/>
        <source>No operation from %1 to %2 covers the point at easting %3, northing %4.</source>
        <translation>Nenhuma operação de %1 para %2 cobre o ponto de E %3, N %4.</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="145"/>
        <source>The point at latitude %1, longitude %2 lies outside the area of use of %3 (%4): %5</source>
        <translation>O ponto de latitude %1, longitude %2 está fora da área de uso de %3 (%4): %5</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="151"/>
        <source>The point at easting %1, northing %2 lies outside the area of use of %3 (%4): %5</source>
        <translation>O ponto de E %1, N %2 está fora da área de uso de %3 (%4): %5</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="157"/>
        <source>The grid %1 could not be read.</source>
        <translation>Não foi possível ler a grade %1.</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="161"/>
        <source>%1 could not convert the point (PROJ: %2).</source>
        <translation>%1 não conseguiu converter o ponto (PROJ: %2).</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="165"/>
        <source>out of memory</source>
        <translation>memória esgotada</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="167"/>
        <source>it has no area of use</source>
        <translation>não tem área de uso</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="171"/>
        <source>it needs the grid %1, which is not installed</source>
        <translation>precisa da grade %1, que não está instalada</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="176"/>
        <source>its area of use lies outside %1</source>
        <translation>sua área de uso fica fora de %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="180"/>
        <source>north-west of the line through %1° W, %2° S</source>
        <translation>a noroeste da linha por %1° O, %2° S</translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/message_words.cpp" line="187"/>
        <source>%Ln point(s) by %1 (%2), accuracy %3</source>
        <translation>
            <numerusform>%Ln ponto por %1 (%2), exatidão %3</numerusform>
            <numerusform>%Ln pontos por %1 (%2), exatidão %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/message_words.cpp" line="191"/>
        <source>%Ln of them north-west of the line through %1° W, %2° S: outside the area the operation describes, accuracy not stated there</source>
        <translation>
            <numerusform>%Ln deles a noroeste da linha por %1° O, %2° S: fora da área que a operação descreve, exatidão não declarada ali</numerusform>
            <numerusform>%Ln deles a noroeste da linha por %1° O, %2° S: fora da área que a operação descreve, exatidão não declarada ali</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/message_words.cpp" line="198"/>
        <source>%Ln of them %1: outside the area the operation describes, accuracy not stated there</source>
        <translation>
            <numerusform>%Ln deles %1: fora da área que a operação descreve, exatidão não declarada ali</numerusform>
            <numerusform>%Ln deles %1: fora da área que a operação descreve, exatidão não declarada ali</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/message_words.cpp" line="204"/>
        <source>%Ln point(s) by the legacy table&apos;s %1 (abridged Molodensky)</source>
        <translation>
            <numerusform>%Ln ponto pela tabela antiga, %1 (Molodensky abreviado)</numerusform>
            <numerusform>%Ln pontos pela tabela antiga, %1 (Molodensky abreviado)</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="209"/>
        <source>no point converted</source>
        <translation>nenhum ponto convertido</translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/message_words.cpp" line="212"/>
        <source>layer &apos;%1&apos;: %Ln vertex(es)</source>
        <translation>
            <numerusform>camada &apos;%1&apos;: %Ln vértice</numerusform>
            <numerusform>camada &apos;%1&apos;: %Ln vértices</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/message_words.cpp" line="216"/>
        <source>table &apos;%1&apos;: %Ln row(s) copied</source>
        <translation>
            <numerusform>tabela &apos;%1&apos;: %Ln linha copiada</numerusform>
            <numerusform>tabela &apos;%1&apos;: %Ln linhas copiadas</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="220"/>
        <source>layer &apos;%1&apos;, feature %2: %3</source>
        <translation>camada &apos;%1&apos;, feição %2: %3</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="224"/>
        <source>layer &apos;%1&apos;: curves made into straight segments, as %2 holds none</source>
        <translation>camada &apos;%1&apos;: curvas convertidas em segmentos retos, pois %2 não as comporta</translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/message_words.cpp" line="230"/>
        <source>layer &apos;%1&apos;: %Ln feature id(s) -1 could not be kept (GDAL reads -1 as no id): written under new ids</source>
        <translation>
            <numerusform>camada &apos;%1&apos;: %Ln identificador de feição -1 não pôde ser mantido (o GDAL lê -1 como sem identificador): gravada com novo identificador</numerusform>
            <numerusform>camada &apos;%1&apos;: %Ln identificadores de feição -1 não puderam ser mantidos (o GDAL lê -1 como sem identificador): gravadas com novos identificadores</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="236"/>
        <source>layer &apos;%1&apos;: GDAL warns: %2</source>
        <translation>camada &apos;%1&apos;: aviso do GDAL: %2</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="239"/>
        <source>GDAL warns: %1</source>
        <translation>aviso do GDAL: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="242"/>
        <source>cannot tell the format of &apos;%1&apos; from its extension: use %2</source>
        <translation>a extensão de &apos;%1&apos; não indica um formato: use %2</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="248"/>
        <source>cannot read &apos;%1&apos; as a GIS dataset%2</source>
        <translation>não foi possível ler &apos;%1&apos; como conjunto de dados SIG%2</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="251"/>
        <source>&apos;%1&apos; holds no layer</source>
        <translation>&apos;%1&apos; não contém nenhuma camada</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="256"/>
        <source>&apos;%1&apos; holds no layer with geometry</source>
        <translation>&apos;%1&apos; não contém nenhuma camada com geometria</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="260"/>
        <source>layer &apos;%1&apos; has no geometry</source>
        <translation>a camada &apos;%1&apos; não tem geometria</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="264"/>
        <source>layer &apos;%1&apos; declares EPSG:%2 (%3), not %4 (EPSG:%5) chosen in From</source>
        <translation>a camada &apos;%1&apos; declara EPSG:%2 (%3), e não %4 (EPSG:%5) escolhido em De</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="270"/>
        <source>layer &apos;%1&apos; declares no system</source>
        <translation>a camada &apos;%1&apos; não declara nenhum sistema</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="274"/>
        <source>layer &apos;%1&apos; declares a system with no EPSG code (%2)</source>
        <translation>a camada &apos;%1&apos; declara um sistema sem código EPSG (%2)</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="279"/>
        <source>unknown system &apos;%1&apos;: choose one of the list or type EPSG: and a code</source>
        <translation>sistema desconhecido &apos;%1&apos;: escolha um da lista ou digite EPSG: e um código</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="285"/>
        <source>%1 is not a coordinate reference system in PROJ&apos;s database</source>
        <translation>%1 não é um sistema de referência de coordenadas no banco de dados do PROJ</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="291"/>
        <source>%1 is neither a geographic nor a projected system</source>
        <translation>%1 não é um sistema geográfico nem projetado</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="296"/>
        <source>no official operation from %1 to %2, only a rough approximation, which is not offered</source>
        <translation>nenhuma operação oficial de %1 para %2, apenas uma aproximação grosseira, que não é oferecida</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="302"/>
        <source>no operation from %1 to %2 can be used: %3: %4</source>
        <translation>nenhuma operação de %1 para %2 pode ser usada: %3: %4</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="307"/>
        <source>%1 to %2 needs the date of the coordinates: %1 is a frame whose points move with time, and the date is not taken here</source>
        <translation>%1 para %2 exige a data das coordenadas: %1 é um referencial cujos pontos se movem com o tempo, e a data não é informada aqui</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="314"/>
        <source>the header names no %1 column: choose the columns</source>
        <translation>o cabeçalho não nomeia nenhuma coluna de %1: escolha as colunas</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="319"/>
        <source>the header names no %1 column: split by %2 its fields are %3; with the delimiter %4 they name the columns</source>
        <translation>o cabeçalho não nomeia nenhuma coluna de %1: separado por %2, seus campos são %3; com o delimitador %4 eles nomeiam as colunas</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="325"/>
        <source>the header names two %1 columns, &apos;%2&apos; (column %3) and &apos;%4&apos; (column %5): choose the columns</source>
        <translation>o cabeçalho nomeia duas colunas de %1, &apos;%2&apos; (coluna %3) e &apos;%4&apos; (coluna %5): escolha as colunas</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="331"/>
        <source>the line is longer than 1 MiB, so not a line of coordinates</source>
        <translation>a linha tem mais de 1 MiB, portanto não é uma linha de coordenadas</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="336"/>
        <source>the header names two coordinate pairs, %1 and %2: choose the columns of the pair to convert</source>
        <translation>o cabeçalho nomeia dois pares de coordenadas, %1 e %2: escolha as colunas do par a converter</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="390"/>
        <source>exact</source>
        <translation>exata</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="393"/>
        <source>unknown</source>
        <translation>desconhecida</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="402"/>
        <source>IBGE grid</source>
        <translation>grade do IBGE</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="405"/>
        <source>grid %1</source>
        <translation>grade %1</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="410"/>
        <source>map projection</source>
        <translation>projeção cartográfica</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="413"/>
        <source>published parameters</source>
        <translation>parâmetros publicados</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="419"/>
        <source>area of use not given</source>
        <translation>área de uso não informada</translation>
    </message>
    <message>
        <location filename="../../official_text/message_words.cpp" line="423"/>
        <source>area of use: longitude %1° to %2°, latitude %3° to %4°</source>
        <translation>área de uso: longitude %1° a %2°, latitude %3° a %4°</translation>
    </message>
</context>
<context>
    <name>geodatum::TOfficialWindow</name>
    <message>
        <location filename="../official_window.cpp" line="24"/>
        <source>Geodatum — official conversion</source>
        <translation>Geodatum — conversão oficial</translation>
    </message>
</context>
<context>
    <name>geodatum::TPointPanel</name>
    <message>
        <location filename="../point_panel.cpp" line="44"/>
        <source>One point</source>
        <translation>Um ponto</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="48"/>
        <source>&amp;Point:</source>
        <translation>P&amp;onto:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="67"/>
        <source>Operation:</source>
        <translation>Operação:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="71"/>
        <source>Accuracy:</source>
        <translation>Exatidão:</translation>
    </message>
    <message>
        <source>Legacy table:</source>
        <translation type="vanished">Tabela antiga:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="138"/>
        <source>-23.55 -46.63  or  23°33&apos;S 46°38&apos;W</source>
        <translation>-23.55 -46.63  ou  23°33&apos;S 46°38&apos;O</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="122"/>
        <location filename="../point_panel.cpp" line="153"/>
        <source>Latitude:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="63"/>
        <source>Height:</source>
        <translation>Altura:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="75"/>
        <source>Legacy method:</source>
        <translation>Método antigo:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="123"/>
        <location filename="../point_panel.cpp" line="154"/>
        <source>Longitude:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="125"/>
        <source>The converted easting, in metres</source>
        <translation>A coordenada E (leste) convertida, em metros</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="126"/>
        <source>The converted latitude, in decimal degrees (south negative)</source>
        <translation>A latitude convertida, em graus decimais (sul negativo)</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="128"/>
        <source>The converted northing, in metres</source>
        <translation>A coordenada N (norte) convertida, em metros</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="129"/>
        <source>The converted longitude, in decimal degrees (west negative)</source>
        <translation>A longitude convertida, em graus decimais (oeste negativo)</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="141"/>
        <source>The point in the source system: latitude and longitude in degrees (decimal, or degrees, minutes and seconds; south and west negative or marked S, W), or easting and northing in metres for a projected system</source>
        <translation>O ponto no sistema de origem: latitude e longitude em graus (decimais, ou graus, minutos e segundos; sul e oeste negativos ou marcados S, O), ou E e N em metros num sistema projetado</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="159"/>
        <source>DMS:</source>
        <translation>GMS:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="163"/>
        <source>The height typed after the two coordinates, as the operation gives it in the target system, in metres (ellipsoidal); empty when none is typed</source>
        <translation>A altura digitada após as duas coordenadas, como a operação a dá no sistema de destino, em metros (elipsoidal); vazio quando nenhuma é digitada</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="183"/>
        <source>&amp;Copy</source>
        <translation>Cop&amp;iar</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="185"/>
        <source>Copy the converted point as a line of a file</source>
        <translation>Copia o ponto convertido como uma linha de arquivo</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="186"/>
        <source>The converted latitude and longitude in degrees, minutes and seconds, with their hemispheres</source>
        <translation>A latitude e a longitude convertidas em graus, minutos e segundos, com seus hemisférios</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="188"/>
        <source>The operation that converted the point, and its accuracy</source>
        <translation>A operação que converteu o ponto, e sua exatidão</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="190"/>
        <source>The operation&apos;s accuracy in metres, as its record gives it; not stated where the point lies outside the area the operation describes</source>
        <translation>A exatidão da operação em metros, como o seu registro a dá; não declarada onde o ponto fica fora da área que a operação descreve</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="193"/>
        <source>How far, in metres on the ground, the legacy method (the abridged Molodensky parameters that older software and documents used) puts the point from the official answer: it matters when comparing with old coordinates</source>
        <translation>A distância, em metros no terreno, entre o ponto dado pelo método antigo (os parâmetros de Molodensky abreviado usados por programas e documentos mais antigos) e a resposta oficial: importa ao comparar com coordenadas antigas</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="196"/>
        <source>Why the point could not be converted, or a note on its accuracy</source>
        <translation>Por que o ponto não pôde ser convertido, ou uma nota sobre sua exatidão</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="202"/>
        <source>Cop&amp;y as…</source>
        <translation>Outros &amp;formatos…</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="203"/>
        <source>Copy the converted point as a spreadsheet&apos;s row or as degrees, minutes and seconds</source>
        <translation>Copiar o ponto convertido como linha de planilha ou em graus, minutos e segundos</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="208"/>
        <source>Line as the command writes it</source>
        <translation>Linha como o comando a escreve</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="211"/>
        <source>Spreadsheet row (tab-separated)</source>
        <translation>Linha de planilha (separada por tabulação)</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="221"/>
        <source>Degrees, minutes and seconds</source>
        <translation>Graus, minutos e segundos</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="278"/>
        <source>The operation that converted the point, and its accuracy.
As PROJ records it: %1</source>
        <translation>A operação que converteu o ponto, e sua exatidão.
Como o PROJ a registra: %1</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="122"/>
        <source>Easting:</source>
        <translation>E (leste):</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="123"/>
        <source>Northing:</source>
        <translation>N (norte):</translation>
    </message>
    <message>
        <source>%1 m from the table&apos;s answer (abridged Molodensky, a legacy method)</source>
        <translation type="vanished">%1 m da resposta da tabela (Molodensky abreviado, um método antigo)</translation>
    </message>
    <message>
        <source>the table cannot convert this point</source>
        <translation type="vanished">a tabela não converte este ponto</translation>
    </message>
    <message>
        <source>the table has no transformation between these systems</source>
        <translation type="vanished">a tabela não tem transformação entre estes sistemas</translation>
    </message>
    <message>
        <source>The point lies in the operation&apos;s box but outside the area it describes (%1).</source>
        <translation type="vanished">O ponto está no retângulo da operação, mas fora da área que ela descreve (%1).</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="297"/>
        <source>Operations tried:</source>
        <translation>Operações tentadas:</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="37"/>
        <source>%1 to %2, %3</source>
        <translation>%1 para %2, %3</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="62"/>
        <source>not stated here</source>
        <translation>não declarada aqui</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="66"/>
        <source>%1 (accuracy %2)</source>
        <translation>%1 (exatidão %2)</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="72"/>
        <source>Difference from the legacy method (abridged Molodensky): %1 m</source>
        <translation>Diferença para o método antigo (Molodensky abreviado): %1 m</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="78"/>
        <source>The legacy method cannot convert this point.</source>
        <translation>O método antigo não converte este ponto.</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="82"/>
        <source>The legacy method has no transformation between these systems.</source>
        <translation>O método antigo não tem transformação entre estes sistemas.</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="88"/>
        <source>The point lies %1: inside the operation&apos;s box but outside the area it describes, where its accuracy is not stated.</source>
        <translation>O ponto fica %1: dentro do retângulo da operação, mas fora da área que ela descreve, onde sua exatidão não é declarada.</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="123"/>
        <source>%1. %2: %3</source>
        <translation>%1. %2: %3</translation>
    </message>
    <message>
        <location filename="../../official_text/answer_text.cpp" line="129"/>
        <source>not used: %1</source>
        <translation>não usada: %1</translation>
    </message>
</context>
<context>
    <name>geodatum::TPreviewModel</name>
    <message>
        <location filename="../preview_model.cpp" line="71"/>
        <source>Easting</source>
        <translation>E (leste)</translation>
    </message>
    <message>
        <location filename="../preview_model.cpp" line="71"/>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <location filename="../preview_model.cpp" line="74"/>
        <source>Northing</source>
        <translation>N (norte)</translation>
    </message>
    <message>
        <location filename="../preview_model.cpp" line="74"/>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <location filename="../preview_model.cpp" line="77"/>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
</context>
<context>
    <name>geodatum::TProjAreas</name>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="25"/>
        <source>Argentina - mainland onshore.</source>
        <translation>Argentina - parte continental, em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="26"/>
        <source>Between 36°W and 30°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 36°W e 30°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="30"/>
        <source>Between 42°W and 36°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 42°W e 36°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="34"/>
        <source>Between 48°W and 42°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 48°W e 42°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="38"/>
        <source>Between 54°W and 48°W, northern hemisphere between equator and 84°N, onshore and offshore.</source>
        <translation>Entre 54°W e 48°W, hemisfério norte entre o equador e 84°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="42"/>
        <source>Between 54°W and 48°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 54°W e 48°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="46"/>
        <source>Between 60°W and 54°W, northern hemisphere between equator and 84°N, onshore and offshore.</source>
        <translation>Entre 60°W e 54°W, hemisfério norte entre o equador e 84°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="50"/>
        <source>Between 60°W and 54°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 60°W e 54°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="54"/>
        <source>Between 66°W and 60°W, northern hemisphere between equator and 84°N, onshore and offshore.</source>
        <translation>Entre 66°W e 60°W, hemisfério norte entre o equador e 84°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="58"/>
        <source>Between 66°W and 60°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 66°W e 60°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="62"/>
        <source>Between 72°W and 66°W, northern hemisphere between equator and 84°N, onshore and offshore.</source>
        <translation>Entre 72°W e 66°W, hemisfério norte entre o equador e 84°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="66"/>
        <source>Between 72°W and 66°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 72°W e 66°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="70"/>
        <source>Between 78°W and 72°W, northern hemisphere between equator and 84°N, onshore and offshore.</source>
        <translation>Entre 78°W e 72°W, hemisfério norte entre o equador e 84°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="74"/>
        <source>Between 78°W and 72°W, southern hemisphere between 80°S and equator, onshore and offshore.</source>
        <translation>Entre 78°W e 72°W, hemisfério sul entre 80°S e o equador, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="78"/>
        <source>Bolivia.</source>
        <translation>Bolívia.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="79"/>
        <source>Brazil - between 36°W and 30°W, northern and southern hemispheres, onshore and offshore.</source>
        <translation>Brasil - entre 36°W e 30°W, hemisférios norte e sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="83"/>
        <source>Brazil - between 42°W and 36°W, northern and southern hemispheres, onshore and offshore.</source>
        <translation>Brasil - entre 42°W e 36°W, hemisférios norte e sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="87"/>
        <source>Brazil - between 48°W and 42°W, northern and southern hemispheres, onshore and offshore.</source>
        <translation>Brasil - entre 48°W e 42°W, hemisférios norte e sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="91"/>
        <source>Brazil - between 54°W and 48°W, northern and southern hemispheres, onshore and offshore. In remainder of South America - between 54°W and 48°W, southern hemisphere, onshore and offshore.</source>
        <translation>Brasil - entre 54°W e 48°W, hemisférios norte e sul, em terra e no mar. No restante da América do Sul - entre 54°W e 48°W, hemisfério sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="96"/>
        <source>Brazil - between 60°W and 54°W, northern and southern hemispheres. In remainder of South America - between 60°W and 54°W, southern hemisphere, onshore and offshore.</source>
        <translation>Brasil - entre 60°W e 54°W, hemisférios norte e sul. No restante da América do Sul - entre 60°W e 54°W, hemisfério sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="101"/>
        <source>Brazil - between 60°W and 54°W, northern and southern hemispheres. In rest of South America between 60°W and 54°W southern hemisphere, onshore.</source>
        <translation>Brasil - entre 60°W e 54°W, hemisférios norte e sul. No resto da América do Sul entre 60°W e 54°W, hemisfério sul, em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="105"/>
        <source>Brazil - between 66°W and 60°W, northern and southern hemispheres. In remainder of South America - between 66°W and 60°W, southern hemisphere, onshore and offshore.</source>
        <translation>Brasil - entre 66°W e 60°W, hemisférios norte e sul. No restante da América do Sul - entre 66°W e 60°W, hemisfério sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="110"/>
        <source>Brazil - between 66°W and 60°W, northern and southern hemispheres. In rest of South America between 66°W and 60°W, southern hemisphere onshore.</source>
        <translation>Brasil - entre 66°W e 60°W, hemisférios norte e sul. No resto da América do Sul entre 66°W e 60°W, hemisfério sul, em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="114"/>
        <source>Brazil - between 72°W and 66°W, northern and southern hemispheres. In remainder of South America - between 72°W and 66°W, southern hemisphere, onshore and offshore.</source>
        <translation>Brasil - entre 72°W e 66°W, hemisférios norte e sul. No restante da América do Sul - entre 72°W e 66°W, hemisfério sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="119"/>
        <source>Brazil - between 72°W and 66°W, northern and southern hemispheres. In rest of South America between 72°W and 66°W, southern hemisphere onshore north of 45°S.</source>
        <translation>Brasil - entre 72°W e 66°W, hemisférios norte e sul. No resto da América do Sul entre 72°W e 66°W, hemisfério sul, em terra, ao norte de 45°S.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="123"/>
        <source>Brazil - offshore deep water - Amazon cone. In remainder of South America, between 54°W and 48°W, northern hemisphere onshore but excluding most of the area southeast of a line between approximately 2°N, 54°W and 4°N, 52°W.</source>
        <translation>Brasil - águas profundas no mar - cone do Amazonas. No restante da América do Sul, entre 54°W e 48°W, hemisfério norte, em terra, exceto a maior parte da área a sudeste de uma linha entre aproximadamente 2°N, 54°W e 4°N, 52°W.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="128"/>
        <source>Brazil - onshore - between 18°S and 27°30&apos;S, also east of 54°W between 15°S and 18°S.</source>
        <translation>Brasil - em terra - entre 18°S e 27°30&apos;S, e também a leste de 54°W entre 15°S e 18°S.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="132"/>
        <source>Brazil - onshore - west of 54°W and south of 18°S; also south of 15°S between 54°W and 42°W; also east of 42°W.</source>
        <translation>Brasil - em terra - a oeste de 54°W e ao sul de 18°S; também ao sul de 15°S entre 54°W e 42°W; também a leste de 42°W.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="136"/>
        <source>Brazil - onshore and offshore northern and southern hemispheres between 54°W and 48°W. In remainder of South America - between 54°W and 48°W, southern hemisphere, onshore.</source>
        <translation>Brasil - em terra e no mar, hemisférios norte e sul, entre 54°W e 48°W. No restante da América do Sul - entre 54°W e 48°W, hemisfério sul, em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="141"/>
        <source>Brazil - onshore and offshore. Includes Rocas, Fernando de Noronha archipelago, Trindade, Ihlas Martim Vaz and Sao Pedro e Sao Paulo.</source>
        <translation>Brasil - em terra e no mar. Inclui Rocas, o arquipélago de Fernando de Noronha, Trindade, as ilhas Martim Vaz e São Pedro e São Paulo.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="145"/>
        <source>Brazil - onshore southeast of a line beginning at the intersection of the 53°W meridian with the northern national boundary then running southwards to 14°S, then westwards to the national boundary.</source>
        <translation>Brasil - em terra, a sudeste de uma linha que começa na interseção do meridiano de 53°W com a fronteira norte do país, segue para o sul até 14°S e depois para oeste até a fronteira do país.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="150"/>
        <source>Brazil - west of 72°W. In rest of South America between 78°W and 72°W, southern hemisphere onshore north of 45°S.</source>
        <translation>Brasil - a oeste de 72°W. No resto da América do Sul entre 78°W e 72°W, hemisfério sul, em terra, ao norte de 45°S.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="154"/>
        <source>Brazil west of 72°W. In remainder of South America, between 78°W and 72°W, southern hemisphere, onshore and offshore.</source>
        <translation>Brasil a oeste de 72°W. No restante da América do Sul, entre 78°W e 72°W, hemisfério sul, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="157"/>
        <source>Chile - Tierra del Fuego onshore.</source>
        <translation>Chile - Terra do Fogo, em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="158"/>
        <source>Chile - onshore between 32°S and 36°S.</source>
        <translation>Chile - em terra, entre 32°S e 36°S.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="159"/>
        <source>Chile - onshore between 36°S and 43°30&apos;S.</source>
        <translation>Chile - em terra, entre 36°S e 43°30&apos;S.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="160"/>
        <source>Chile - onshore north of 32°S.</source>
        <translation>Chile - em terra, ao norte de 32°S.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="161"/>
        <source>Colombia - mainland onshore.</source>
        <translation>Colômbia - parte continental, em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="162"/>
        <source>Ecuador - Baltra; Galapagos - onshore.</source>
        <translation>Equador - Baltra; Galápagos - em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="163"/>
        <source>Ecuador - mainland - onshore.</source>
        <translation>Equador - parte continental - em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="164"/>
        <source>Guyana - onshore.</source>
        <translation>Guiana - em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="165"/>
        <source>Latin America - Central America and South America - between 78°W and 72°W, northern hemisphere, onshore and offshore.</source>
        <translation>América Latina - América Central e América do Sul - entre 78°W e 72°W, hemisfério norte, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="168"/>
        <source>Latin America - Central America and South America - onshore and offshore. Brazil - onshore and offshore.</source>
        <translation>América Latina - América Central e América do Sul - em terra e no mar. Brasil - em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="171"/>
        <source>Paraguay.</source>
        <translation>Paraguai.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="172"/>
        <source>Peru - onshore.</source>
        <translation>Peru - em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="173"/>
        <source>South America - onshore north of 45°S excluding Amazonia.</source>
        <translation>América do Sul - em terra, ao norte de 45°S, exceto a Amazônia.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="175"/>
        <source>South America between 54°W and 48°W, northern hemisphere, onshore and offshore except Brazil where offshore only.</source>
        <translation>América do Sul entre 54°W e 48°W, hemisfério norte, em terra e no mar, exceto no Brasil, onde só no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="179"/>
        <source>South America between 60°W and 54°W, north of approximately 2°N, onshore and offshore.</source>
        <translation>América do Sul entre 60°W e 54°W, ao norte de aproximadamente 2°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="183"/>
        <source>South America between 60°W and 54°W, northern hemisphere onshore, but excluding most of the area south of approximately 2°N.</source>
        <translation>América do Sul entre 60°W e 54°W, hemisfério norte, em terra, exceto a maior parte da área ao sul de aproximadamente 2°N.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="187"/>
        <source>South America between 66°W and 60°W, north of approximately 4°N, onshore and offshore.</source>
        <translation>América do Sul entre 66°W e 60°W, ao norte de aproximadamente 4°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="191"/>
        <source>South America between 66°W and 60°W, northern hemisphere, onshore, but excluding most of the area south of 4°N.</source>
        <translation>América do Sul entre 66°W e 60°W, hemisfério norte, em terra, exceto a maior parte da área ao sul de 4°N.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="194"/>
        <source>South America between 72°W and 66°W and north of approximately 2°N, onshore and offshore.</source>
        <translation>América do Sul entre 72°W e 66°W e ao norte de aproximadamente 2°N, em terra e no mar.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="198"/>
        <source>South America between 72°W and 66°W, northern hemisphere, onshore, but excluding the area between approximately 0°N, 70°W to 2°N, 70°W to 2°N, 66°W.</source>
        <translation>América do Sul entre 72°W e 66°W, hemisfério norte, em terra, exceto a área entre aproximadamente 0°N, 70°W a 2°N, 70°W a 2°N, 66°W.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="202"/>
        <source>South America between 78°W and 72°W, northern hemisphere, onshore.</source>
        <translation>América do Sul entre 78°W e 72°W, hemisfério norte, em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="204"/>
        <source>Trinidad and Tobago - Trinidad - onshore.</source>
        <translation>Trinidad e Tobago - Trinidad - em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="205"/>
        <source>Venezuela - onshore.</source>
        <translation>Venezuela - em terra.</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="206"/>
        <source>World</source>
        <translation>Mundo</translation>
    </message>
    <message>
        <location filename="../../official_text/proj_areas.cpp" line="234"/>
        <source>%1 (bounding box: west %2°, south %3°, east %4°, north %5°)</source>
        <translation>%1 (retângulo envolvente: oeste %2°, sul %3°, leste %4°, norte %5°)</translation>
    </message>
</context>
<context>
    <name>geodatum::TQtFileChooser</name>
    <message>
        <location filename="../file_chooser.cpp" line="39"/>
        <source>Choose the file to convert</source>
        <translation>Escolha o arquivo a converter</translation>
    </message>
    <message>
        <location filename="../file_chooser.cpp" line="28"/>
        <source>Coordinate files (*.csv *.txt *.tsv *.dat);;GIS datasets (%1);;All files (*)</source>
        <translation>Arquivos de coordenadas (*.csv *.txt *.tsv *.dat);;Conjuntos de dados SIG (%1);;Todos os arquivos (*)</translation>
    </message>
    <message>
        <location filename="../file_chooser.cpp" line="46"/>
        <source>Choose the converted file</source>
        <translation>Escolha o arquivo convertido</translation>
    </message>
    <message>
        <location filename="../file_chooser.cpp" line="52"/>
        <source>Replace the file?</source>
        <translation>Substituir o arquivo?</translation>
    </message>
    <message>
        <location filename="../file_chooser.cpp" line="53"/>
        <source>%1 already exists. Replace it with the converted file?</source>
        <translation>%1 já existe. Substituí-lo pelo arquivo convertido?</translation>
    </message>
</context>
<context>
    <name>geodatum::TSystemsBar</name>
    <message>
        <location filename="../systems_bar.cpp" line="116"/>
        <source>Systems</source>
        <translation>Sistemas</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="135"/>
        <source>A system of the list (its name, short name and EPSG code), or EPSG: and a code of PROJ&apos;s database; coordinates in degrees for a geographic system, in metres for a projected one</source>
        <translation>Um sistema da lista (nome, nome curto e código EPSG), ou EPSG: e um código do banco de dados do PROJ; coordenadas em graus num sistema geográfico, em metros num projetado</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="147"/>
        <source>The system as PROJ&apos;s database records it: its EPSG code and name</source>
        <translation>O sistema como o banco de dados do PROJ o registra: código EPSG e nome</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="162"/>
        <source>Decimals of the converted degrees (8 is about a millimetre); metres get 3</source>
        <translation>Casas decimais dos graus convertidos (8 é cerca de um milímetro); metros têm 3</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="170"/>
        <source>&amp;From:</source>
        <translation>&amp;De:</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="172"/>
        <source>&amp;To:</source>
        <translation>&amp;Para:</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="174"/>
        <source>Deci&amp;mals:</source>
        <translation>Deci&amp;mais:</translation>
    </message>
    <message>
        <source>A system of the list, or EPSG: and its code</source>
        <translation type="vanished">Um sistema da lista, ou EPSG: e o seu código</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="153"/>
        <source>⇄ S&amp;wap</source>
        <translation>⇄ &amp;Trocar</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="154"/>
        <source>Swap the two systems</source>
        <translation>Troca os dois sistemas</translation>
    </message>
    <message>
        <source>Decimals of degrees; metres get 3</source>
        <translation type="vanished">Casas decimais dos graus; metros têm 3</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="222"/>
        <source>Unknown system: choose one of the list or type EPSG: and a code.</source>
        <translation>Sistema desconhecido: escolha um da lista ou digite EPSG: e um código.</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="228"/>
        <source>Preparing…</source>
        <translation>Preparando…</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="258"/>
        <location filename="../systems_bar.cpp" line="274"/>
        <source>Choose two systems.</source>
        <translation>Escolha dois sistemas.</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="262"/>
        <source>Preparing the operations between the two systems…</source>
        <translation>Preparando as operações entre os dois sistemas…</translation>
    </message>
</context>
</TS>
