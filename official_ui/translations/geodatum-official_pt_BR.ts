<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>geodatum::TFilePanel</name>
    <message>
        <location filename="../file_panel.cpp" line="79"/>
        <source>A file</source>
        <translation>Um arquivo</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="85"/>
        <source>&amp;Input file:</source>
        <translation>Arquivo de &amp;entrada:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="103"/>
        <source>De&amp;limiter:</source>
        <translation>De&amp;limitador:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="104"/>
        <source>&amp;Header lines:</source>
        <translation>Linhas de ca&amp;beçalho:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="108"/>
        <source>L&amp;atitude column:</source>
        <translation>L&amp;atitude na coluna:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="109"/>
        <source>Lo&amp;ngitude column:</source>
        <translation>Lo&amp;ngitude na coluna:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="110"/>
        <source>H&amp;eight column:</source>
        <translation>Altura na col&amp;una:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="116"/>
        <source>&amp;Output file:</source>
        <translation>Arquivo de &amp;saída:</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="154"/>
        <source>&amp;Browse…</source>
        <translation>Pro&amp;curar…</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="160"/>
        <location filename="../file_panel.cpp" line="170"/>
        <location filename="../file_panel.cpp" line="179"/>
        <location filename="../file_panel.cpp" line="180"/>
        <location filename="../file_panel.cpp" line="181"/>
        <location filename="../file_panel.cpp" line="326"/>
        <location filename="../file_panel.cpp" line="376"/>
        <source>automatic</source>
        <translation>automático</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="161"/>
        <location filename="../file_panel.cpp" line="376"/>
        <location filename="../file_panel.cpp" line="383"/>
        <source>comma</source>
        <translation>vírgula</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="162"/>
        <location filename="../file_panel.cpp" line="376"/>
        <source>semicolon</source>
        <translation>ponto e vírgula</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="163"/>
        <location filename="../file_panel.cpp" line="377"/>
        <source>tab</source>
        <translation>tabulação</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="164"/>
        <location filename="../file_panel.cpp" line="377"/>
        <source>blanks</source>
        <translation>espaços</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="165"/>
        <source>&amp;Decimal comma</source>
        <translation>&amp;Vírgula decimal</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="204"/>
        <source>Layer</source>
        <translation>Camada</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="204"/>
        <source>Geometry</source>
        <translation>Geometria</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="204"/>
        <source>Features</source>
        <translation>Feições</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="204"/>
        <source>Declared system</source>
        <translation>Sistema declarado</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="211"/>
        <source>The layers of the GIS dataset: each is converted, with its fields, into a layer of the same name</source>
        <translation>As camadas do conjunto de dados SIG: cada uma é convertida, com seus campos, numa camada de mesmo nome</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="233"/>
        <source>C&amp;ancel</source>
        <translation>C&amp;ancelar</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="235"/>
        <source>Stop the conversion (Esc): the output is left as it was</source>
        <translation>Interromper a conversão (Esc): a saída fica como estava</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="326"/>
        <source>none</source>
        <translation>nenhuma</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="380"/>
        <source>Delimiter: %1; decimal mark: %2; data from line %3; coordinates in columns %4 and %5</source>
        <translation>Delimitador: %1; separador decimal: %2; dados a partir da linha %3; coordenadas nas colunas %4 e %5</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="551"/>
        <source>Leave features no operation converts out and &amp;go on</source>
        <translation>Deixar de fora as feições que nenhuma operação converte e &amp;seguir</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="557"/>
        <source>A GIS dataset: every vertex of its layers is converted, fields and layers kept; the output&apos;s extension picks the format (.gpkg, .shp, .geojson, .json, .kml, .gpx, .fgb).</source>
        <translation>Um conjunto de dados SIG: cada vértice das suas camadas é convertido, com os campos e as camadas mantidos; a extensão da saída escolhe o formato (.gpkg, .shp, .geojson, .json, .kml, .gpx, .fgb).</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="584"/>
        <source>none (a table)</source>
        <translation>nenhuma (uma tabela)</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="584"/>
        <source>line</source>
        <translation>linha</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="585"/>
        <source>polygon</source>
        <translation>polígono</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="585"/>
        <source>multipoint</source>
        <translation>multiponto</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="585"/>
        <source>multiline</source>
        <translation>multilinha</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="586"/>
        <source>multipolygon</source>
        <translation>multipolígono</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="586"/>
        <source>collection</source>
        <translation>coleção</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="586"/>
        <source>any geometry</source>
        <translation>qualquer geometria</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="596"/>
        <source>%1 with heights</source>
        <translation>%1 com alturas</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="604"/>
        <source>%1 (no EPSG code)</source>
        <translation>%1 (sem código EPSG)</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="606"/>
        <source>none declared</source>
        <translation>nenhum declarado</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="609"/>
        <source>unknown</source>
        <translation>desconhecida</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="660"/>
        <source>Converting… %1 features</source>
        <translation>Convertendo… %1 feições</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="116"/>
        <source>%1 of %2 features converted into %3 in %4 s.</source>
        <translation>%1 de %2 feições convertidas em %3 em %4 s.</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="122"/>
        <source>Vertices by layer and operation:</source>
        <translation>Vértices por camada e operação:</translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/job_summary.cpp" line="125"/>
        <source>%n feature(s) left out:</source>
        <translation>
            <numerusform>%n feição deixada de fora:</numerusform>
            <numerusform>%n feições deixadas de fora:</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="189"/>
        <location filename="../file_panel.cpp" line="552"/>
        <source>Leave bad lines out and &amp;go on</source>
        <translation>Deixar de fora as linhas ruins e se&amp;guir</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="226"/>
        <source>B&amp;rowse…</source>
        <translation>Escol&amp;her…</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="229"/>
        <source>Con&amp;vert</source>
        <translation>Converte&amp;r</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="255"/>
        <source>The summary of a conversion appears here.</source>
        <translation>O resumo da conversão aparece aqui.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="442"/>
        <source>Choose two systems.</source>
        <translation>Escolha dois sistemas.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="363"/>
        <source>Cannot read %1: %2</source>
        <translation>Não foi possível ler %1: %2</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="383"/>
        <location filename="../file_panel.cpp" line="584"/>
        <source>point</source>
        <translation>ponto</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="388"/>
        <source>, height in column %1</source>
        <translation>, altura na coluna %1</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="399"/>
        <source>No line of coordinates in the first lines.</source>
        <translation>Nenhuma linha de coordenadas nas primeiras linhas.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="402"/>
        <source>Line %1: %2</source>
        <translation>Linha %1: %2</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="424"/>
        <source>Choose the input file and the output file.</source>
        <translation>Escolha o arquivo de entrada e o de saída.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="428"/>
        <source>%1 does not exist.</source>
        <translation>%1 não existe.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="435"/>
        <source>The output cannot be the input file.</source>
        <translation>A saída não pode ser o arquivo de entrada.</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="479"/>
        <source>Converting…</source>
        <translation>Convertendo…</translation>
    </message>
    <message>
        <location filename="../file_panel.cpp" line="511"/>
        <source>Converting… %1 points</source>
        <translation>Convertendo… %1 pontos</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="72"/>
        <source>%1 of %2 points converted into %3 in %4 s.</source>
        <translation>%1 de %2 pontos convertidos em %3 em %4 s.</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="77"/>
        <source>Operations used:</source>
        <translation>Operações usadas:</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="31"/>
        <source>Cancelled: %1 was left as it was.</source>
        <translation>Cancelado: %1 ficou como estava.</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="58"/>
        <source>The conversion failed: %1</source>
        <translation>A conversão falhou: %1</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="62"/>
        <source>%1 was left as it was.</source>
        <translation>%1 ficou como estava.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../official_text/job_summary.cpp" line="89"/>
        <source>%n line(s) left out:</source>
        <translation>
            <numerusform>%n linha deixada de fora:</numerusform>
            <numerusform>%n linhas deixadas de fora:</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="38"/>
        <source>line %1, column %2: %3</source>
        <translation>linha %1, coluna %2: %3</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="41"/>
        <source>line %1: %2</source>
        <translation>linha %1: %2</translation>
    </message>
    <message>
        <location filename="../../official_text/job_summary.cpp" line="98"/>
        <source>warning: line %1: %2</source>
        <translation>aviso: linha %1: %2</translation>
    </message>
</context>
<context>
    <name>geodatum::TLocatorWidget</name>
    <message>
        <location filename="../locator_widget.cpp" line="207"/>
        <source>Area of use: %1</source>
        <translation>Área de uso: %1</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="217"/>
        <source>Same datum: a conversion, exact wherever it computes</source>
        <translation>Mesmo datum: uma conversão, exata onde quer que se aplique</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="210"/>
        <source>No operation converted the point</source>
        <translation>Nenhuma operação converteu o ponto</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="215"/>
        <source>The areas of use of the operations between the two systems</source>
        <translation>As áreas de uso das operações entre os dois sistemas</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="225"/>
        <source>Operation&apos;s area</source>
        <translation>Área da operação</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="229"/>
        <source>Other operations&apos; areas</source>
        <translation>Áreas das outras operações</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="229"/>
        <source>Operations&apos; areas</source>
        <translation>Áreas das operações</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="232"/>
        <source>Grid cells with data</source>
        <translation>Células da grade com dados</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="235"/>
        <source>Point</source>
        <translation>Ponto</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="309"/>
        <source>%1°S</source>
        <translation>%1°S</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="309"/>
        <source>%1°N</source>
        <translation>%1°N</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="311"/>
        <source>%1°W</source>
        <translation>%1°O</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="311"/>
        <source>%1°E</source>
        <translation>%1°L</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="366"/>
        <source>Grid: %1</source>
        <translation>Grade: %1</translation>
    </message>
    <message>
        <location filename="../locator_widget.cpp" line="368"/>
        <source>For orientation only: the areas are PROJ&apos;s bounding boxes of the operations, the outline of Brazil is Natural Earth&apos;s at 1:110 million.</source>
        <translation>Apenas para orientação: as áreas são os retângulos envolventes das operações segundo o PROJ, e o contorno do Brasil é o do Natural Earth na escala de 1:110 milhões.</translation>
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
        <location filename="../point_panel.cpp" line="41"/>
        <source>One point</source>
        <translation>Um ponto</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="45"/>
        <source>&amp;Point:</source>
        <translation>P&amp;onto:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="64"/>
        <source>Operation:</source>
        <translation>Operação:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="68"/>
        <source>Accuracy:</source>
        <translation>Exatidão:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="72"/>
        <source>Legacy table:</source>
        <translation>Tabela antiga:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="129"/>
        <source>-23.55 -46.63  or  23°33&apos;S 46°38&apos;W</source>
        <translation>-23.55 -46.63  ou  23°33&apos;S 46°38&apos;O</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="119"/>
        <location filename="../point_panel.cpp" line="140"/>
        <source>Latitude:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="120"/>
        <location filename="../point_panel.cpp" line="141"/>
        <source>Longitude:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="146"/>
        <source>DMS:</source>
        <translation>GMS:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="170"/>
        <source>&amp;Copy</source>
        <translation>Cop&amp;iar</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="172"/>
        <source>Copy the converted point as a line of a file</source>
        <translation>Copia o ponto convertido como uma linha de arquivo</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="119"/>
        <source>Easting:</source>
        <translation>E (leste):</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="60"/>
        <source>Height:</source>
        <translation>Altura:</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="120"/>
        <source>Northing:</source>
        <translation>N (norte):</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="150"/>
        <source>The height typed after the two coordinates, as the operation gives it in the target system, in metres (ellipsoidal); empty when none is typed</source>
        <translation>A altura digitada após as duas coordenadas, como a operação a dá no sistema de destino, em metros (elipsoidal); vazio quando nenhuma é digitada</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="177"/>
        <source>Cop&amp;y as…</source>
        <translation>Outros &amp;formatos…</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="178"/>
        <source>Copy the converted point as a spreadsheet&apos;s row or as degrees, minutes and seconds</source>
        <translation>Copiar o ponto convertido como linha de planilha ou em graus, minutos e segundos</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="183"/>
        <source>Line as the command writes it</source>
        <translation>Linha como o comando a escreve</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="186"/>
        <source>Spreadsheet row (tab-separated)</source>
        <translation>Linha de planilha (separada por tabulação)</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="196"/>
        <source>Degrees, minutes and seconds</source>
        <translation>Graus, minutos e segundos</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="254"/>
        <source>%1 m from the table&apos;s answer (abridged Molodensky, a legacy method)</source>
        <translation>%1 m da resposta da tabela (Molodensky abreviado, um método antigo)</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="258"/>
        <source>the table cannot convert this point</source>
        <translation>a tabela não converte este ponto</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="260"/>
        <source>the table has no transformation between these systems</source>
        <translation>a tabela não tem transformação entre estes sistemas</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="271"/>
        <source>The point lies in the operation&apos;s box but outside the area it describes (%1).</source>
        <translation>O ponto está no retângulo da operação, mas fora da área que ela descreve (%1).</translation>
    </message>
    <message>
        <location filename="../point_panel.cpp" line="282"/>
        <source>Operations tried:</source>
        <translation>Operações tentadas:</translation>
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
        <location filename="../systems_bar.cpp" line="88"/>
        <source>Systems</source>
        <translation>Sistemas</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="138"/>
        <source>&amp;From:</source>
        <translation>&amp;De:</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="140"/>
        <source>&amp;To:</source>
        <translation>&amp;Para:</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="142"/>
        <source>Deci&amp;mals:</source>
        <translation>Deci&amp;mais:</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="107"/>
        <source>A system of the list, or EPSG: and its code</source>
        <translation>Um sistema da lista, ou EPSG: e o seu código</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="122"/>
        <source>⇄ S&amp;wap</source>
        <translation>⇄ &amp;Trocar</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="123"/>
        <source>Swap the two systems</source>
        <translation>Troca os dois sistemas</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="131"/>
        <source>Decimals of degrees; metres get 3</source>
        <translation>Casas decimais dos graus; metros têm 3</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="190"/>
        <source>Unknown system: choose one of the list or type EPSG: and a code.</source>
        <translation>Sistema desconhecido: escolha um da lista ou digite EPSG: e um código.</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="196"/>
        <source>Preparing…</source>
        <translation>Preparando…</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="226"/>
        <location filename="../systems_bar.cpp" line="242"/>
        <source>Choose two systems.</source>
        <translation>Escolha dois sistemas.</translation>
    </message>
    <message>
        <location filename="../systems_bar.cpp" line="230"/>
        <source>Preparing the operations between the two systems…</source>
        <translation>Preparando as operações entre os dois sistemas…</translation>
    </message>
</context>
</TS>
