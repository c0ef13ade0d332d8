<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>geodatum::TOfficialWindow</name>
    <message>
        <source>Geodatum — official conversion</source>
        <translation>Geodatum — conversão oficial</translation>
    </message>
    <message>
        <source>Systems</source>
        <translation>Sistemas</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;De:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;Para:</translation>
    </message>
    <message>
        <source>Deci&amp;mals:</source>
        <translation>Deci&amp;mais:</translation>
    </message>
    <message>
        <source>One point</source>
        <translation>Um ponto</translation>
    </message>
    <message>
        <source>&amp;Point:</source>
        <translation>P&amp;onto:</translation>
    </message>
    <message>
        <source>Operation:</source>
        <translation>Operação:</translation>
    </message>
    <message>
        <source>Accuracy:</source>
        <translation>Exatidão:</translation>
    </message>
    <message>
        <source>Legacy table:</source>
        <translation>Tabela antiga:</translation>
    </message>
    <message>
        <source>A file</source>
        <translation>Um arquivo</translation>
    </message>
    <message>
        <source>&amp;Input file:</source>
        <translation>Arquivo de &amp;entrada:</translation>
    </message>
    <message>
        <source>De&amp;limiter:</source>
        <translation>De&amp;limitador:</translation>
    </message>
    <message>
        <source>&amp;Header lines:</source>
        <translation>Linhas de ca&amp;beçalho:</translation>
    </message>
    <message>
        <source>L&amp;atitude column:</source>
        <translation>L&amp;atitude na coluna:</translation>
    </message>
    <message>
        <source>Lo&amp;ngitude column:</source>
        <translation>Lo&amp;ngitude na coluna:</translation>
    </message>
    <message>
        <source>H&amp;eight column:</source>
        <translation>Altura na col&amp;una:</translation>
    </message>
    <message>
        <source>&amp;Output file:</source>
        <translation>Arquivo de &amp;saída:</translation>
    </message>
    <message>
        <source>A system of the list, or EPSG: and its code</source>
        <translation>Um sistema da lista, ou EPSG: e o seu código</translation>
    </message>
    <message>
        <source>⇄ S&amp;wap</source>
        <translation>⇄ &amp;Trocar</translation>
    </message>
    <message>
        <source>Swap the two systems</source>
        <translation>Troca os dois sistemas</translation>
    </message>
    <message>
        <source>Decimals of degrees; metres get 3</source>
        <translation>Casas decimais dos graus; metros têm 3</translation>
    </message>
    <message>
        <source>-23.55 -46.63  or  23°33&apos;S 46°38&apos;W</source>
        <translation>-23.55 -46.63  ou  23°33&apos;S 46°38&apos;O</translation>
    </message>
    <message>
        <source>Latitude:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <source>Longitude:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <source>DMS:</source>
        <translation>GMS:</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;iar</translation>
    </message>
    <message>
        <source>Copy the converted point as a line of a file</source>
        <translation>Copia o ponto convertido como uma linha de arquivo</translation>
    </message>
    <message>
        <source>&amp;Browse…</source>
        <translation>Pro&amp;curar…</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automático</translation>
    </message>
    <message>
        <source>comma</source>
        <translation>vírgula</translation>
    </message>
    <message>
        <source>semicolon</source>
        <translation>ponto e vírgula</translation>
    </message>
    <message>
        <source>tab</source>
        <translation>tabulação</translation>
    </message>
    <message>
        <source>blanks</source>
        <translation>espaços</translation>
    </message>
    <message>
        <source>&amp;Decimal comma</source>
        <translation>&amp;Vírgula decimal</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nenhuma</translation>
    </message>
    <message>
        <source>Leave bad lines out and &amp;go on</source>
        <translation>Deixar de fora as linhas ruins e se&amp;guir</translation>
    </message>
    <message>
        <source>B&amp;rowse…</source>
        <translation>Escol&amp;her…</translation>
    </message>
    <message>
        <source>Con&amp;vert</source>
        <translation>Converte&amp;r</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>The summary of a conversion appears here.</source>
        <translation>O resumo da conversão aparece aqui.</translation>
    </message>
    <message>
        <source>Unknown system: choose one of the list or type EPSG: and a code.</source>
        <translation>Sistema desconhecido: escolha um da lista ou digite EPSG: e um código.</translation>
    </message>
    <message>
        <source>Preparing…</source>
        <translation>Preparando…</translation>
    </message>
    <message>
        <source>Choose two systems.</source>
        <translation>Escolha dois sistemas.</translation>
    </message>
    <message>
        <source>Preparing the operations between the two systems…</source>
        <translation>Preparando as operações entre os dois sistemas…</translation>
    </message>
    <message>
        <source>Easting:</source>
        <translation>E (leste):</translation>
    </message>
    <message>
        <source>Northing:</source>
        <translation>N (norte):</translation>
    </message>
    <message>
        <source>%1 m from the table&apos;s answer (abridged Molodensky, a legacy method)</source>
        <translation>%1 m da resposta da tabela (Molodensky abreviado, um método antigo)</translation>
    </message>
    <message>
        <source>the table cannot convert this point</source>
        <translation>a tabela não converte este ponto</translation>
    </message>
    <message>
        <source>the table has no transformation between these systems</source>
        <translation>a tabela não tem transformação entre estes sistemas</translation>
    </message>
    <message>
        <source>Operations tried:</source>
        <translation>Operações tentadas:</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Não foi possível ler %1: %2</translation>
    </message>
    <message>
        <source>Delimiter: %1; decimal mark: %2; data from line %3; coordinates in columns %4 and %5</source>
        <translation>Delimitador: %1; separador decimal: %2; dados a partir da linha %3; coordenadas nas colunas %4 e %5</translation>
    </message>
    <message>
        <source>point</source>
        <translation>ponto</translation>
    </message>
    <message>
        <source>, height in column %1</source>
        <translation>, altura na coluna %1</translation>
    </message>
    <message>
        <source>No line of coordinates in the first lines.</source>
        <translation>Nenhuma linha de coordenadas nas primeiras linhas.</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Linha %1: %2</translation>
    </message>
    <message>
        <source>Choose the input file and the output file.</source>
        <translation>Escolha o arquivo de entrada e o de saída.</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 não existe.</translation>
    </message>
    <message>
        <source>The output cannot be the input file.</source>
        <translation>A saída não pode ser o arquivo de entrada.</translation>
    </message>
    <message>
        <source>Converting…</source>
        <translation>Convertendo…</translation>
    </message>
    <message>
        <source>Converting… %1 points</source>
        <translation>Convertendo… %1 pontos</translation>
    </message>
    <message>
        <source>%1 of %2 points converted into %3 in %4 s.</source>
        <translation>%1 de %2 pontos convertidos em %3 em %4 s.</translation>
    </message>
    <message>
        <source>Operations used:</source>
        <translation>Operações usadas:</translation>
    </message>
    <message>
        <source>Cancelled: %1 was left as it was.</source>
        <translation>Cancelado: %1 ficou como estava.</translation>
    </message>
    <message>
        <source>The conversion failed: %1</source>
        <translation>A conversão falhou: %1</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 ficou como estava.</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) left out:</source>
        <translation>
            <numerusform>%n linha deixada de fora:</numerusform>
            <numerusform>%n linhas deixadas de fora:</numerusform>
        </translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>linha %1, coluna %2: %3</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>linha %1: %2</translation>
    </message>
    <message>
        <source>The point lies in the operation&apos;s box but outside the area it describes (%1).</source>
        <translation>O ponto está no retângulo da operação, mas fora da área que ela descreve (%1).</translation>
    </message>
</context>
<context>
    <name>geodatum::TPreviewModel</name>
    <message>
        <source>Easting</source>
        <translation>E (leste)</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Northing</source>
        <translation>N (norte)</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
</context>
<context>
    <name>geodatum::TQtFileChooser</name>
    <message>
        <source>Choose the file to convert</source>
        <translation>Escolha o arquivo a converter</translation>
    </message>
    <message>
        <source>Coordinate files (*.csv *.txt *.tsv *.dat);;All files (*)</source>
        <translation>Arquivos de coordenadas (*.csv *.txt *.tsv *.dat);;Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Choose the converted file</source>
        <translation>Escolha o arquivo convertido</translation>
    </message>
    <message>
        <source>Replace the file?</source>
        <translation>Substituir o arquivo?</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it with the converted file?</source>
        <translation>%1 já existe. Substituí-lo pelo arquivo convertido?</translation>
    </message>
</context>
</TS>
